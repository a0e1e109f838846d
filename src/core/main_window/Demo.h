// The demonstration: fifteen sample sheets, two seconds apart.
#pragma once

class Program;

void Demonstration(Program& p);
