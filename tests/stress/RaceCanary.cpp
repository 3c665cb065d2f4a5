// A data race on purpose. The ThreadSanitizer job runs this with its own options and
// suppressions and must see it reported; if not, the job would be blind to real races.

#include <thread>

int main() {
    int counter = 0;
    std::thread other([&counter] {
        for (int i = 0; i < 1000; ++i) {
            ++counter;
        }
    });
    for (int i = 0; i < 1000; ++i) {
        ++counter;
    }
    other.join();
    return counter > 0 ? 0 : 1;
}
