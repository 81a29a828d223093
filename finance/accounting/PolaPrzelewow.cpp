/*
 * Turns one bank transfer into the texts its printed form needs. ObliczPolaPrzelewu gathers the
 * raw values from the row's field set, reads the recipient through the query when a field that
 * depends on it may be computed, and hands a plain TDanePrzelewu to PolaPrzelewu. That function
 * does the cutting and composing without any data access, so it can be run on hand-made values.
 * The query belongs to the caller, and its earlier result is lost once a recipient is looked up.
 */
#include "PolaPrzelewow.h"

#include "PodmiotyNazwy.h"
#include "PolaLiczone.h"
#include "QelClientDataSet.h"
#include "QelFields.h"
#include "QelIdentyfikatory.h"
#include "QelPodmioty.h"
#include "QelText.h"

#include <cstdlib>

namespace qel {

using PolaLiczone::Moze;
using PolaLiczone::Ustaw;

namespace {

constexpr std::size_t kCzesc = 27;

// Characters from..from+count of a UTF-8 text (0-based), fewer at its end.
std::string Znaki(const std::string& s, std::size_t od, std::size_t ile)
{
    // The skipped part is cut as whole characters and its byte length gives the start, so a Polish
    // letter of two bytes is not split. With od = 27 and a text of 20 characters the result is
    // empty.
    const std::string przed = LeftChars(s, od);
    return LeftChars(std::string_view(s).substr(przed.size()), ile);
}

bool TylkoCyfry(const std::string& s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return !s.empty();
}

} // namespace

std::string KwotaPrzelewu(const Decimal& kwota)
{
    // Rescaling first fixes two places: 12.5 becomes "12.50" and then "12,50".
    std::string t = kwota.Rescaled(2).ToString();
    if (const auto kropka = t.find('.'); kropka != std::string::npos)
        t[kropka] = ',';
    return t;
}

void RozbijNumerRachunku(const std::string& konto, std::string& prefix, std::string& bank, std::string& rachunek)
{
    const std::string cyfry = UsunKreskiISpacje(konto);
    if (cyfry.size() == 26 && TylkoCyfry(cyfry)) {
        prefix = cyfry.substr(0, 2);
        bank = cyfry.substr(2, 8);
        rachunek = cyfry.substr(10);
        return;
    }
    const std::string t = Trim(konto);
    prefix.clear();
    bank = LeftChars(t, 8);
    const std::string reszta = t.substr(bank.size());
    // One separator is dropped: "12345678-90" and "1234567890" both give bank "12345678" and
    // account "90".
    rachunek = !reszta.empty() && (reszta[0] == ' ' || reszta[0] == '-') ? reszta.substr(1) : reszta;
}

TPolaPrzelewu PolaPrzelewu(const TDanePrzelewu& d)
{
    TPolaPrzelewu p;
    p.OdbNazwa1 = LeftChars(d.Nazwa, 2 * kCzesc);
    p.OdbNazwa1a = Znaki(p.OdbNazwa1, 0, kCzesc);
    p.OdbNazwa1b = Znaki(p.OdbNazwa1, kCzesc, kCzesc);
    p.OdbNazwa2 = LeftChars(d.Adres, 2 * kCzesc);
    p.OdbNazwa2a = Znaki(p.OdbNazwa2, 0, kCzesc);
    p.OdbNazwa2b = Znaki(p.OdbNazwa2, kCzesc, kCzesc);
    p.KwotaDoDruku = "**" + KwotaPrzelewu(d.Kwota) + "**";
    // The units of an amount with two places are grosze: 12.50 gives 1250.
    p.KwotaGroszy = d.Kwota.Rescaled(2).Units();
    RozbijNumerRachunku(d.OdbKonto, p.OdbPrefix, p.OdbBank, p.OdbRachunek);
    RozbijNumerRachunku(d.ZlcKonto, p.ZlcPrefix, p.ZlcBank, p.ZlcRachunek);
    p.Tytulem1a = Znaki(d.Tytulem1, 0, kCzesc);
    p.Tytulem1b = Znaki(d.Tytulem1, kCzesc, kCzesc);
    p.Tytulem2a = Znaki(d.Tytulem2, 0, kCzesc);
    p.Tytulem2b = Znaki(d.Tytulem2, kCzesc, kCzesc);
    p.TytulemRazem = d.Tytulem1 + " " + d.Tytulem2;
    // The split form needs a firm, the "T" mark, VAT above zero, a NIP and a first title. When one
    // is missing the transfer falls back to the ordinary code and title.
    if (d.TypDotyczy == "K" && d.SplitPayment == "T" && Decimal(0, 2) < d.Vat && !d.Nip.empty() &&
        !d.Tytulem1.empty()) {
        p.TypEliksir = "53";
        // VAT 23.00, NIP 1234567890 and titles "FV 1" and "usługi" give
        // "/VAT/23,00/IDC/1234567890/INV/FV 1/TXT/usługi".
        p.OpisLubSplit = "/VAT/" + KwotaPrzelewu(d.Vat) + "/IDC/" + d.Nip + "/INV/" + LeftChars(d.Tytulem1, 35) +
                         "/TXT/" + LeftChars(d.Tytulem2, 33);
    } else {
        p.TypEliksir = "51";
        // Empty parts are skipped, so no "|" stands at the start or twice in a row. Titles of 30
        // and 10 characters give parts of 27, 3 and 10.
        for (const std::string* czesc : {&p.Tytulem1a, &p.Tytulem1b, &p.Tytulem2a, &p.Tytulem2b}) {
            if (czesc->empty())
                continue;
            if (!p.OpisLubSplit.empty())
                p.OpisLubSplit += "|";
            p.OpisLubSplit += *czesc;
        }
    }
    return p;
}

void ObliczPolaPrzelewu(TQelFields& f, TQelClientDataSet& q)
{
    auto tekst = [&](const char* pole) {
        TQelField* p = f.FindField(pole);
        return p && !p->IsNull() ? TrimRight(p->AsString()) : std::string();
    };
    auto kwota = [&](const char* pole) {
        TQelField* p = f.FindField(pole);
        return p && !p->IsNull() ? p->Value().AsDecimal(2) : Decimal(0, 2);
    };
    TDanePrzelewu d;
    d.TypDotyczy = Trim(tekst("TYPDOTYCZY"));
    d.Kwota = kwota("KWOTA");
    d.Vat = kwota("VAT");
    d.SplitPayment = Trim(tekst("SPLITPAYMENT"));
    d.OdbKonto = tekst("ODBKONTO");
    d.ZlcKonto = tekst("ZLCKONTO");
    d.Tytulem1 = tekst("TYTULEM1");
    d.Tytulem2 = tekst("TYTULEM2");
    const TQelField* dot = f.FindField("DOTYCZY");
    const std::int64_t dotyczy = dot && !dot->IsNull() ? dot->Value().AsInteger() : 0;
    // OpisLubSplit is among the conditions because its split form needs the NIP, which is read
    // with the firm.
    if (dotyczy > 0 && (d.TypDotyczy == "K" || d.TypDotyczy == "C") &&
        (Moze(f, "ODBNAZWA1") || Moze(f, "ODBNAZWA2") || Moze(f, "OpisLubSplit"))) {
        if (d.TypDotyczy == "K" && OtworzFirme(q, dotyczy)) {
            d.Nazwa = TekstPola(q, "NAZWAPRZ");
            if (d.Nazwa.empty())
                d.Nazwa = TekstPola(q, "NAZWA");
            d.Adres = Adres(q);
            d.Nip = UsunKreskiISpacje(TekstPola(q, "NIP"));
        } else if (d.TypDotyczy == "C" && OtworzPacjenta(q, dotyczy)) {
            d.Nazwa = NazwiskoImie(q);
            d.Adres = Adres(q);
        }
        // Closes the query after a failed look-up too; the recipient's texts are already copied
        // into d.
        q.Close();
    }
    const TPolaPrzelewu p = PolaPrzelewu(d);
    Ustaw(f, "KwotaDoDruku", p.KwotaDoDruku);
    if (TQelField* g = f.FindField("KwotaGroszy"))
        g->SetAsInteger(p.KwotaGroszy);
    for (const auto& [pole, wartosc] : std::initializer_list<std::pair<const char*, const std::string*>>{
             {"OdbPrefix", &p.OdbPrefix},     {"OdbBank", &p.OdbBank},       {"OdbRachunek", &p.OdbRachunek},
             {"ZlcPrefix", &p.ZlcPrefix},     {"ZlcBank", &p.ZlcBank},       {"ZlcRachunek", &p.ZlcRachunek},
             {"TytulemRazem", &p.TytulemRazem}, {"Tytulem1a", &p.Tytulem1a}, {"Tytulem1b", &p.Tytulem1b},
             {"Tytulem2a", &p.Tytulem2a},     {"Tytulem2b", &p.Tytulem2b},   {"ODBNAZWA1", &p.OdbNazwa1},
             {"OdbNazwa1a", &p.OdbNazwa1a},   {"OdbNazwa1b", &p.OdbNazwa1b}, {"ODBNAZWA2", &p.OdbNazwa2},
             {"OdbNazwa2a", &p.OdbNazwa2a},   {"OdbNazwa2b", &p.OdbNazwa2b}, {"TypEliksir", &p.TypEliksir},
             {"OpisLubSplit", &p.OpisLubSplit}})
        Ustaw(f, pole, *wartosc);
}

} // namespace qel
