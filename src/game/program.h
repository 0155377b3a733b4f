#pragma once

/// The `vonk` program: parses the command line, plays or runs a subcommand, and returns
/// the exit code (2 for a wrong option or value).
int RunProgram(int argc, char** argv);
