#pragma once
// The pager: a text file shown on the console 22 lines a page, the space
// bar for the next page, any other key to stop.
#include <string>

namespace korva {

// Shows the file named by the DOS path; `indent` puts six blanks before
// every line. A file that does not open shows nothing.
void page_file(const std::string& dos_path, bool indent);

}  // namespace korva
