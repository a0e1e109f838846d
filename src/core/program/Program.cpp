// The shared state of one run.
#include "program/Program.h"

#include "drawing/DrawingSurface.h"

Program::Program(Platform& platform_) : platform(platform_) {}

Program::~Program() = default;
