// std::__next_prime, the bucket counts of libc++'s unordered containers: the smallest prime
// not below n (0 for 0), as libc++'s compiled library answers (its tables give the same).
#include <__hash_table>

_LIBCPP_BEGIN_NAMESPACE_STD

size_t __next_prime(size_t n) {
  if (n == 0) return 0;
  if (n <= 2) return 2;
  for (size_t candidate = n | 1;; candidate += 2) {
    bool prime = true;
    for (size_t divisor = 3; divisor <= candidate / divisor; divisor += 2) {
      if (candidate % divisor == 0) {
        prime = false;
        break;
      }
    }
    if (prime) return candidate;
  }
}

_LIBCPP_END_NAMESPACE_STD
