// Program entry of mv2.
#include <cstdio>

int main(int /*argc*/, char** /*argv*/) {
  std::puts("mv2: start-up is not built yet");
  return 0;
}
