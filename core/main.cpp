// varno234: the KORVA language environment.
#include "core/startup.hpp"

int main(int argc, char** argv) { return korva::run_environment(argc, argv); }
