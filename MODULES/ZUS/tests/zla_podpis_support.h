#pragma once
// What the e-ZLA signing tests share: the test PKI made at run time (a CA
// and the doctor's certificate) and the switches of the sick-leave screen's
// sign step.
#include "dXMLSecure.h"
#include "support/SigningFixture.h"

#include <string>

namespace zlapodpis {
using namespace qel;
using namespace qel::testing;

inline const std::string kPass = "Haslo#Podpisu1";

struct Pki {
    Issued ca, lekarz;
    Pki() {
        CertOptions c;
        c.cn = "Testowe CA ZUS";
        c.ca = true;
        c.serial = std::string("\x01", 1);
        c.toDays = 3650;
        ca = Issue(c, nullptr);
        CertOptions l;
        l.cn = "Lekarz Testowy";
        l.serial = std::string("\x4A\x01", 2);
        lekarz = Issue(l, &ca);
    }
};
inline Pki& P() {
    static Pki pki;
    return pki;
}

// The switches of the sick-leave screen's sign step.
inline OpcjePodpisu OpcjeZwolnienia() {
    OpcjePodpisu o;
    o.ATimeStamp = false;
    o.AxAdES = true;
    o.AEnveloping = false;
    o.AIncludeKeyValue = true;
    o.AIncludeSubject = false;
    o.ATransformEnveloped = true;
    return o;
}

} // namespace zlapodpis
