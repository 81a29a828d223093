#pragma once
// The message of the qel::Error a call raises.
#include <QelErrors.h>

#include <functional>
#include <string>

namespace qel::test {

inline std::string KomunikatBledu(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "(nothing raised)";
}

} // namespace qel::test
