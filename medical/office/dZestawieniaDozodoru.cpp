#include "dZestawieniaDozodoru.h"

#include "QelClientDataSet.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "ZestawieniaDozodoru.h"
#include "dSystem.h"

namespace qel {

namespace {

struct Zapytanie {
    TQelClientDataSet ds;
    explicit Zapytanie(TQelSqlProvider* p)
    {
        ds.SetProvider(p);
        ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    }
    bool Otworz(const std::string& sql, std::int64_t klucz)
    {
        ds.CommandText = sql;
        ds.Params = {Variant(klucz)};
        ds.Open();
        return !ds.IsEmpty();
    }
};

}  // namespace

TdmZestawieniaDozodoru::TdmZestawieniaDozodoru(TdmSystem& system) : system_(system)
{
    provider_ = system_.NewProvider();
}

TdmZestawieniaDozodoru::~TdmZestawieniaDozodoru()
{
    system_.FreeProvider(provider_);
}

std::string TdmZestawieniaDozodoru::GrupaZakladu(std::int64_t zaklad)
{
    if (zaklad <= 0) return {};
    Zapytanie q(provider_);
    return q.Otworz("SELECT GRUPA FROM ZAKLADY WHERE KLUCZ = ?", zaklad) ? TrimmedText(q.ds, "GRUPA") : std::string();
}

std::string TdmZestawieniaDozodoru::NazwaZakladu(std::int64_t zaklad)
{
    if (zaklad <= 0) return {};
    Zapytanie q(provider_);
    return q.Otworz("SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?", zaklad) ? TrimmedText(q.ds, "NAZWA") : std::string();
}

std::int64_t TdmZestawieniaDozodoru::ZakladWizyty(std::int64_t pacjent, std::int64_t pobyt, std::int64_t wizyta)
{
    Zapytanie q(provider_);
    q.ds.CommandText = "SELECT ZAKLAD FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND POBYT = ? AND WIZYTA = ?";
    q.ds.Params = {Variant(pacjent), Variant(pobyt), Variant(wizyta)};
    q.ds.Open();
    return q.ds.IsEmpty() ? 0 : q.ds.FieldByName("ZAKLAD").AsInteger();
}

std::string TdmZestawieniaDozodoru::OpisFirmy(std::int64_t firma)
{
    if (firma <= 0) return {};
    Zapytanie q(provider_);
    if (!q.Otworz("SELECT NAZWA, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL FROM FIRMY WHERE KLUCZ = ?", firma)) return {};
    return OpisFirmyPoziomu(TrimmedText(q.ds, "NAZWA"), TrimmedText(q.ds, "ADRMIEJSCOWOSC"), TrimmedText(q.ds, "ADRULICA"), TrimmedText(q.ds, "ADRDOM"), TrimmedText(q.ds, "ADRLOKAL"));
}

std::string TdmZestawieniaDozodoru::OpisOsoby(std::int64_t osoba)
{
    if (osoba <= 0) return {};
    Zapytanie q(provider_);
    if (!q.Otworz("SELECT NAZWISKO, IMIE FROM OSOBY WHERE KLUCZ = ?", osoba)) return {};
    return TrimmedText(q.ds, "NAZWISKO") + " " + TrimmedText(q.ds, "IMIE");
}

}  // namespace qel
