#pragma once
// Rows for the benchmarks' data, made on the server by one statement each:
// a client round trip per row would take most of the set-up time.
#include <cstdint>
#include <cstdlib>
#include <string>

namespace qel::bench {

// A derived table of the numbers 0 .. 10^k - 1 (column I) covering n.
inline std::string Numbers(std::int64_t n)
{
    const std::string digits = "(SELECT 0 AS D FROM RDB$DATABASE UNION ALL SELECT 1 FROM RDB$DATABASE UNION ALL "
                               "SELECT 2 FROM RDB$DATABASE UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 "
                               "FROM RDB$DATABASE UNION ALL SELECT 5 FROM RDB$DATABASE UNION ALL SELECT 6 FROM "
                               "RDB$DATABASE UNION ALL SELECT 7 FROM RDB$DATABASE UNION ALL SELECT 8 FROM "
                               "RDB$DATABASE UNION ALL SELECT 9 FROM RDB$DATABASE)";
    std::string expr = "D0.D", from = digits + " D0";
    std::int64_t weight = 10;
    for (int k = 1; weight <= n; ++k, weight *= 10) {
        const std::string alias = "D" + std::to_string(k);
        expr += " + " + alias + ".D * " + std::to_string(weight);
        from += " CROSS JOIN " + digits + " " + alias;
    }
    return "(SELECT " + expr + " AS I FROM " + from + ") N";
}

// The share of the full data size a benchmark makes, from an environment
// variable (0 < scale <= 1); its default when unset or out of range.
inline double Scale(const char* variable, double fallback)
{
    const char* s = std::getenv(variable);
    const double v = s ? std::atof(s) : fallback;
    return v > 0 && v <= 1 ? v : fallback;
}

} // namespace qel::bench
