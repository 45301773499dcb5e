# The folders varno234 is built from, one per subsystem plus the platform
# layer. The build, the fuzzer's build and the build digest all read them here.
set(KORVA_SOURCE_FOLDERS core stacks text dos graphics scene3d platform)
