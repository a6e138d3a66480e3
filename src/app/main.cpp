// plindle: the machine in its window.
int main() {
  return 0;
}
