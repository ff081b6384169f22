#include "frame/fenster/Start.h"

int main(int argc, char** argv) { return frame::programmStarten(argc, argv); }
