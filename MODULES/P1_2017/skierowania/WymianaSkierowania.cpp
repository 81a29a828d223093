/*
 * Passes the forms' requests to the e-referral module and gathers its answer into one value. The
 * calls work on state the module keeps, so a document is built before its number is asked for or
 * it is sent, and Wynik is read after the call it reports on.
 */
#include "WymianaSkierowania.h"

#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "dE_skierowania.h"

namespace qel {

std::string WynikP1::BledyTekst() const
{
    std::string t;
    for (std::size_t i = 0; i < Bledy.size(); ++i)
        t += (i > 0 ? "\n" : "") + Bledy[i];
    return t;
}

// DateOf drops the time of day, so the answer holds for the whole day: on 10 March the limit is 25
// March at 0:00. A certificate that has already ended also gives true.
bool CertyfikatKonczySie(TDateTime waznosc, TDateTime dzis) { return waznosc <= DateOf(dzis) + 15; }

WymianaSkierowaniaP1::WymianaSkierowaniaP1(TdmE_skierowania& modul) : m_(modul) {}

// wlasny_ is declared before m_ and so is initialised first; with the members swapped, m_ would be
// bound through an empty pointer.
WymianaSkierowaniaP1::WymianaSkierowaniaP1(std::unique_ptr<TdmE_skierowania> modul)
    : wlasny_(std::move(modul)), m_(*wlasny_)
{
}

// Defined here because the header just forward-declares TdmE_skierowania, and unique_ptr needs the
// full type to delete it.
WymianaSkierowaniaP1::~WymianaSkierowaniaP1() = default;

TDateTime WymianaSkierowaniaP1::WaznoscCertyfikatu() const { return m_.CertWSSValidDate(); }

std::string WymianaSkierowaniaP1::UtworzSkierowanie(const std::string& rodzaj)
{
    if (rodzaj == "SPC")
        return m_.UtworzSkierSpecjalistyka();
    if (rodzaj == "DGN" || rodzaj == "ZBG" || rodzaj == "REH")
        return m_.UtworzSkierDiagZab(rodzaj);
    if (rodzaj == "SZP")
        return m_.UtworzSkierDoSzpitala();
    // An unknown kind raises an error instead of returning an empty document that could be sent
    // on.
    throw Error("Nieznany rodzaj skierowania : " + rodzaj);
}

NumerSkierowaniaP1 WymianaSkierowaniaP1::NumerSkierowania()
{
    // Both the provider and the order module are dereferenced below, so either one missing ends in
    // an error.
    if (!m_.P1_firma() || !m_.dmZlecenia)
        throw Error("Brak danych skierowania");
    return {m_.P1_firma()->Id_podmiot() + ".4.1",
            TP1_Zlecenie::NumerSkierowania(m_.dmZlecenia->FieldByName("KLUCZ").AsInteger())};
}

bool WymianaSkierowaniaP1::ZapisSkierowania(const std::string& dokument, std::string& idZadania, bool& koniec)
{
    return m_.ZapisSkierowania(dokument, idZadania, koniec);
}

bool WymianaSkierowaniaP1::OdczytDanychSkierowania() { return m_.OdczytDanychSkierowania(); }

bool WymianaSkierowaniaP1::OdczytDokumentuSkierowania(const std::string& root, const std::string& extension)
{
    return m_.OdczytDokumentuSkierowania(root, extension);
}

bool WymianaSkierowaniaP1::AnulowanieSkierowania()
{
    // The build comes first: its text goes to the send together with the same root and extension
    // variables.
    std::string root, extension;
    const std::string tekst = m_.UtworzAnulowanieSkierowania(root, extension);
    return m_.AnulowanieSkierowania(tekst, root, extension);
}

bool WymianaSkierowaniaP1::ZgloszenieBrakow(const std::string& root, const std::string& extension,
                                            const std::string& tekst)
{
    return m_.ZgloszenieBrakow(root, extension, tekst);
}

bool WymianaSkierowaniaP1::RezygnacjaZRealizacji(const std::string& root, const std::string& extension,
                                                 const std::string& tekst)
{
    return m_.RezygnacjaZRealizacji(root, extension, tekst);
}

bool WymianaSkierowaniaP1::ZakonczenieRealizacji(const std::string& root, const std::string& extension,
                                                 const std::string& tekst)
{
    return m_.ZakonczenieRealizacji(root, extension, tekst);
}

WynikP1 WymianaSkierowaniaP1::Wynik() const
{
    WynikP1 w;
    w.Blad = m_.Blad();
    w.Ostrzezenie = m_.Ostrzezenie();
    w.Bledy = m_.BledySkierowania();
    // Some failures leave no lines in the list; the last error then stands in, so that the user
    // sees a reason. A mere warning does not get this line.
    if (w.Blad && w.Bledy.empty() && !m_.OstatniBlad().empty())
        w.Bledy.push_back(m_.OstatniBlad());
    w.Komentarze = m_.Komentarze();
    w.Klucz = m_.KluczSkierowania();
    w.Kod = m_.KodSkierowania();
    w.Status = m_.StatusSkierowania();
    return w;
}

} // namespace qel
