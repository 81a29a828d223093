#pragma once
// Small helpers every folder's tests share.
#include "QelErrors.h"

#include <exception>
#include <string>

namespace qel::test {

// The message the work raised, "(abort)" for a silent end (SilentAbort),
// empty when it ran through.
template <class F>
std::string Raised(F&& work)
{
    try {
        work();
    } catch (const SilentAbort&) {
        return "(abort)";
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

} // namespace qel::test
