#pragma once
// Valid PESEL numbers of the benchmarks' patients.
#include <string>

namespace qel::bench {

// 1980-01-01 with the serial number n (below 10 000) and its check digit.
inline std::string Pesel(int n)
{
    std::string p = "800101" + std::string(4 - std::to_string(n).size(), '0') + std::to_string(n);
    const int weights[] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += (p[static_cast<std::size_t>(i)] - '0') * weights[i];
    return p + std::to_string((10 - sum % 10) % 10);
}

} // namespace qel::bench
