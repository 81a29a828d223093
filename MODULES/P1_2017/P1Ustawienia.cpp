#include "P1Ustawienia.h"

#include "QelErrors.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dDataBase.h"

#include <openssl/crypto.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qel::p1 {

namespace {

void Wytrzyj(std::string& s)
{
    if (!s.empty())
        OPENSSL_cleanse(s.data(), s.size());
    s.clear();
}

} // namespace

CertyfikatyP1::~CertyfikatyP1() { Wyczysc(); }

void CertyfikatyP1::Wyczysc()
{
    Wytrzyj(certWss);
    Wytrzyj(hasloWss);
    Wytrzyj(certTls);
    Wytrzyj(hasloTls);
}

CertyfikatyP1 OdczytajCertyfikatyP1(const P1Context& context, const SecretKey& klucz, const UstawieniaMagazynu& magazyn)
{
    CertyfikatyP1 out;
    auto q = context.SessionOrCurrent().NewQuery();
    if (context.OrgUnitOwner != 0) {
        out.tabela = "FIRMY";
        out.firma = context.OrgUnitOwner;
        QuickExecSQL(*q,
                     {"SELECT P1_CERT_P1, P1_HASLO, P1_CERT_TLS, P1_HASLO_TLS, P1_TLS_NUMER", "FROM FIRMY",
                      "WHERE klucz = :klucz"},
                     "", {Variant(out.firma)});
    } else {
        out.tabela = "SYSTEMU_DANE";
        QuickExecSQL(*q, {"SELECT FIRST 1 P1_CERT_P1, P1_HASLO, P1_CERT_TLS, P1_HASLO_TLS, P1_TLS_NUMER",
                          "FROM SYSTEMU_DANE"});
    }
    if (q->Eof())
        return out;
    auto col = [&](const char* name) { return q->FieldByName(name).AsString(); };
    auto jawny = [&](const char* name) {
        const std::string stored = col(name);
        return stored.empty() ? std::string() : RevealSecret(stored, out.tabela + "." + name, klucz);
    };
    out.certWss = jawny("P1_CERT_P1");
    out.hasloWss = jawny("P1_HASLO");
    out.certTls = jawny("P1_CERT_TLS");
    out.hasloTls = jawny("P1_HASLO_TLS");
    if (out.hasloTls.empty())
        out.hasloTls = out.hasloWss;
    out.numerTls = Trim(col("P1_TLS_NUMER"));
    out.tls.numer = out.numerTls;
    out.tls.hasloTls = col("P1_HASLO_TLS");
    out.tls.haslo = col("P1_HASLO");
    out.tls.tabela = out.tabela;
    out.tls.klucz = klucz;
    out.tls.magazyn = magazyn;
    return out;
}

ZrzutyP1::ZrzutyP1(const std::string& katalog)
{
    std::string k = Trim(katalog);
    while (k.size() > 1 && (k.back() == '/' || k.back() == '\\'))
        k.pop_back();
    if (k.empty())
        return;
    struct stat st{};
    if (::lstat(k.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return;
    katalog_ = k + "/";
}

ZrzutyP1 ZrzutyP1::ZIni(const TQelParamList& ini) { return ZrzutyP1(ini.ReadAsString("PROGRAM", "KATALOGP1")); }

void ZrzutyP1::Zapisz(const std::string& nazwa, const std::string& tekst) const
{
    if (!Wlaczone())
        return;
    if (nazwa.empty() || nazwa.find('/') != std::string::npos || nazwa.find('\\') != std::string::npos ||
        nazwa == "." || nazwa == "..")
        throw Error("Niepoprawna nazwa pliku diagnostycznego P1");
    const std::string path = katalog_ + nazwa;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Error(path + " : " + std::strerror(errno));
    bool ok = ::fchmod(fd, 0600) == 0;
    std::size_t done = 0;
    while (ok && done < tekst.size()) {
        const ssize_t n = ::write(fd, tekst.data() + done, tekst.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    const int err = errno;
    if (::close(fd) != 0 && ok)
        throw Error(path + " : " + std::strerror(errno));
    if (!ok)
        throw Error(path + " : " + std::strerror(err));
}

} // namespace qel::p1
