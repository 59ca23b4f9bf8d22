// batch_main.cpp: vizuraz-batch, the command-line runner.
int main() { return 0; }
