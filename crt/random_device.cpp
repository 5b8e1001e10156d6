// std::random_device, which libc++ leaves to its compiled library: the C runtime's rand_s,
// the system's random numbers, for the one token libc++ accepts on Windows.
#define _CRT_RAND_S
#include <stdlib.h>

#include <random>
#include <stdexcept>

_LIBCPP_BEGIN_NAMESPACE_STD

random_device::random_device(const string& token) {
  if (token != "/dev/urandom") {
    throw runtime_error("random device not supported " + token);
  }
}

random_device::~random_device() = default;

unsigned random_device::operator()() {
  unsigned value = 0;
  if (rand_s(&value) != 0) {
    throw runtime_error("random_device: rand_s failed");
  }
  return value;
}

_LIBCPP_END_NAMESPACE_STD
