/*
 * Answers small lookups by key with one-row queries that yield trimmed text or a unit key. Each
 * method opens its own short-lived dataset on the provider shared by the whole object, so no
 * result is kept between calls and the methods can be called in any order.
 */
#include "dZestawieniaDozodoru.h"

#include "QelClientDataSet.h"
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
    // Runs a query with a single key and tells whether a row came back; Tekst is meant to be read
    // only after true.
    bool Otworz(const std::string& sql, std::int64_t klucz)
    {
        ds.CommandText = sql;
        ds.Params = {Variant(klucz)};
        ds.Open();
        return !ds.IsEmpty();
    }
    std::string Tekst(const char* pole) { return Trim(ds.FieldByName(pole).AsString()); }
};

}  // namespace

TdmZestawieniaDozodoru::TdmZestawieniaDozodoru(TdmSystem& system) : system_(system)
{
    provider_ = system_.NewProvider();
}

TdmZestawieniaDozodoru::~TdmZestawieniaDozodoru()
{
    // The provider goes back to system_, which must outlive this object.
    system_.FreeProvider(provider_);
}

std::string TdmZestawieniaDozodoru::GrupaZakladu(std::int64_t zaklad)
{
    // Keys of 0 or less mean "no unit" and give empty text without a query.
    if (zaklad <= 0) return {};
    Zapytanie q(provider_);
    return q.Otworz("SELECT GRUPA FROM ZAKLADY WHERE KLUCZ = ?", zaklad) ? q.Tekst("GRUPA") : std::string();
}

std::string TdmZestawieniaDozodoru::NazwaZakladu(std::int64_t zaklad)
{
    if (zaklad <= 0) return {};
    Zapytanie q(provider_);
    return q.Otworz("SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?", zaklad) ? q.Tekst("NAZWA") : std::string();
}

std::int64_t TdmZestawieniaDozodoru::ZakladWizyty(std::int64_t pacjent, std::int64_t pobyt, std::int64_t wizyta)
{
    Zapytanie q(provider_);
    // Three values are needed here, so the one-key Otworz is bypassed.
    q.ds.CommandText = "SELECT ZAKLAD FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND POBYT = ? AND WIZYTA = ?";
    q.ds.Params = {Variant(pacjent), Variant(pobyt), Variant(wizyta)};
    q.ds.Open();
    return q.ds.IsEmpty() ? 0 : q.ds.FieldByName("ZAKLAD").AsInteger();
}

std::string TdmZestawieniaDozodoru::OpisFirmy(std::int64_t firma)
{
    if (firma <= 0) return {};
    Zapytanie q(provider_);
    // An unknown firm gives empty text, the same as no key.
    if (!q.Otworz("SELECT NAZWA, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL FROM FIRMY WHERE KLUCZ = ?", firma)) return {};
    return OpisFirmyPoziomu(q.Tekst("NAZWA"), q.Tekst("ADRMIEJSCOWOSC"), q.Tekst("ADRULICA"), q.Tekst("ADRDOM"), q.Tekst("ADRLOKAL"));
}

std::string TdmZestawieniaDozodoru::OpisOsoby(std::int64_t osoba)
{
    if (osoba <= 0) return {};
    Zapytanie q(provider_);
    if (!q.Otworz("SELECT NAZWISKO, IMIE FROM OSOBY WHERE KLUCZ = ?", osoba)) return {};
    return q.Tekst("NAZWISKO") + " " + q.Tekst("IMIE");
}

}  // namespace qel
