#pragma once
// What the e-ZLA signing tests share: the test PKI made at run time (a CA
// and the doctor's certificate) and the switches of the sick-leave screen's
// sign step.
#include "QelParamList.h"
#include "QelSecret.h"
#include "dXMLSecure.h"
#include "support/SigningFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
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

// The installation's own working folder (folder/robocze, the user's only)
// and key of protected values (folder/klucz.key) written into the
// folder/system.ini an office program reads, as an installation sets them;
// the working folder.
inline std::string UstawKatalogIKlucz(const std::string& folder)
{
    namespace fs = std::filesystem;
    const std::string robocze = folder + "/robocze";
    fs::create_directories(robocze);
    fs::permissions(robocze, fs::perms::owner_all, fs::perm_options::replace);
    const std::string klucz = folder + "/klucz.key";
    CreateSecretKeyFile(klucz);
    const std::string ini = folder + "/system.ini";
    std::ifstream in(ini, std::ios::binary);
    std::stringstream tekst;
    tekst << in.rdbuf();
    in.close();
    TQelParamList p(tekst.str());
    p.WriteAsString("PROGRAM", "KatalogRoboczy", robocze);
    p.WriteAsString("PROGRAM", "KluczSekretow", klucz);
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << p.GetParamText();
    return robocze;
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
