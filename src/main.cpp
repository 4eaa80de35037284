/*
 * Starts the program by calling run; main then returns 0.
 */
#include "run.hpp"

int main() { meruva::run(); }
