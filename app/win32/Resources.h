// Resource numbers shared by the resource script and the program.
#pragma once

#define IDI_Q820 1
