# Sourced by the build scripts: new build folders use Ninja when it is there.
# It keeps both processors busy across targets where make waits at each
# directory, and moc and its compile follow without a make pass of their own.
# A folder configured before keeps its generator: CMake reads
# CMAKE_GENERATOR only for a new folder.
if [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null 2>&1; then
    export CMAKE_GENERATOR=Ninja
fi
