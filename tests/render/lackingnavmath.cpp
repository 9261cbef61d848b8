// A navigation-math library that lacks calc_vector: it exports hantei only.

#include <cstdint>

extern "C" __attribute__((visibility("default"))) std::int32_t hantei(double, double, double,
                                                                      double, double, double)
{
    return 0;
}
