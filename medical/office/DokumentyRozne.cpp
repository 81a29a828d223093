/*
 * Helps the document windows with rights, captions, file checks and repeated saving, and fills the
 * calculated columns of the document list. The free functions keep no state; OpisyDokumentow holds
 * a query and a cache of unit names. Its constructor hangs a handler on the documents dataset, and
 * the handler turns the kind, content and unit codes of a row into text through the dictionary
 * function, OpisZawartosciDokumentu and NazwaZakladu.
 */
#include "DokumentyRozne.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFields.h"
#include "QelText.h"
#include "dDokumenty.h"
#include "dSystem.h"

#include <exception>
#include <fstream>

namespace qel {

namespace {

// Returns fewer than `ile` bytes for a shorter file and an empty string for one that cannot be
// opened, so the signature comparisons below are then simply false.
std::string Poczatek(const std::string& plik, std::size_t ile)
{
    std::ifstream in(plik, std::ios::binary);
    std::string bytes(ile, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(ile));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

} // namespace

void UprawnieniaDokumentow(TQelParamList& params, const std::string& rodzaj, const std::string& grupa)
{
    if (rodzaj == "G")
        params.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    else if (rodzaj == "O")
        params.WriteAsString("USERRIGHTS", "ZAKLADKA", "ODDZIALY");
    else if (rodzaj == "I")
        params.WriteAsString("USERRIGHTS", "ZAKLADKA", "IZBYPRZYJEC");
    else if (rodzaj == "R") {
        // The desk clears TYPDOTYCZY besides choosing its tab; the other kinds leave that
        // parameter untouched, and an unknown kind writes no tab at all.
        params.WriteAsString("USERRIGHTS", "ZAKLADKA", "MEDYCYNA");
        params.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "");
    }
    if (grupa == "L")
        params.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
}

std::string PodpisTylkoBiezacejJednostki(const std::string& rodzaj)
{
    if (rodzaj == "G")
        return "Tylko z bieżącego dozodoru";
    if (rodzaj == "O")
        return "Tylko z bieżącego oddziału";
    if (rodzaj == "I")
        return "Tylko z bieżącej izby przyjęć";
    if (rodzaj == "R")
        return {};
    return "Tylko z bieżącej jednostki";
}

std::string OpisZawartosciDokumentu(const std::string& zawartosc)
{
    if (zawartosc == "W")
        return "Dokument Worda";
    if (zawartosc == "R")
        return "Dokument RTF";
    if (zawartosc == "O")
        return "Dokument OpenOffice";
    if (zawartosc == "E")
        return "Arkusz Excela";
    if (zawartosc == "P")
        return "Dokument PDF";
    if (ZawartoscGraficzna(zawartosc))
        return "Grafika";
    return {};
}

bool ZawartoscGraficzna(const std::string& zawartosc)
{
    // Digits count from "0" to "8", so "9" is no picture and gets an empty description.
    return zawartosc == "G" || zawartosc == "B" || (zawartosc.size() == 1 && zawartosc[0] >= '0' && zawartosc[0] <= '8');
}

bool PlikPdf(const std::string& plik) { return Poczatek(plik, 5) == "%PDF-"; }

bool PlikArchiwumZip(const std::string& plik) { return Poczatek(plik, 4) == std::string("PK\x03\x04", 4); }

std::int64_t ZapiszZPonowieniem(const std::function<std::int64_t()>& zapis, const std::function<void()>& miedzy,
                                const std::string& plik, int proby)
{
    // Holds the error of the latest attempt. With no attempts allowed it stays empty and the
    // general message is thrown.
    std::exception_ptr blad;
    for (int proba = 1; proba <= proby; ++proba) {
        if (proba > 1 && miedzy)
            miedzy();
        try {
            const std::int64_t klucz = zapis();
            if (klucz > 0)
                return klucz;
            // A returned 0 wipes an earlier error: if attempt 1 throws and attempts 2 and 3 return
            // 0, the caller gets the general message, not the error of attempt 1.
            blad = nullptr;
        } catch (const SilentAbort&) {
            // A silent abort ends the whole operation at once and must not be swallowed by the
            // general handler below, which would try again.
            throw;
        } catch (...) {
            blad = std::current_exception();
        }
    }
    if (blad)
        std::rethrow_exception(blad);
    throw Error("Nie można zapamiętać pliku " + plik);
}

OpisyDokumentow::OpisyDokumentow(TdmSystem& system, TdmDokumenty& dokumenty,
                                 std::function<std::string(const std::string&)> slownik)
    : system_(system)
{
    provider_ = system_.NewProvider();
    query_ = std::make_unique<TQelClientDataSet>();
    query_->Name = "ZapytanieZaklady";
    query_->SetProvider(provider_);
    LoggedClientDataSet& d = dokumenty.Dokumenty;
    d.AddField("OpisRodzaju", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    d.AddField("OpisZawartosci", TFieldType::ftString, 40, TFieldKind::fkCalculated);
    d.AddField("OpisZakladu", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    d.OnCalcFields = [this, slownik = std::move(slownik)](TQelFields& f) {
        const std::string rodzaj = Trim(f.FieldByName("PODRODZAJ").AsString());
        // A kind missing from the dictionary shows its code.
        const std::string opis = rodzaj.empty() || !slownik ? std::string() : slownik(rodzaj);
        f.FieldByName("OpisRodzaju").SetAsString(opis.empty() ? rodzaj : opis);
        f.FieldByName("OpisZawartosci").SetAsString(OpisZawartosciDokumentu(Trim(f.FieldByName("ZAWARTOSC").AsString())));
        f.FieldByName("OpisZakladu").SetAsString(NazwaZakladu(f.FieldByName("ZAKLAD").AsInteger()));
    };
}

OpisyDokumentow::~OpisyDokumentow()
{
    // The query uses the provider, so it is closed before the provider is given back.
    query_->Close();
    system_.FreeProvider(provider_);
}

std::string OpisyDokumentow::NazwaZakladu(std::int64_t zaklad)
{
    if (zaklad <= 0)
        return {};
    auto it = zaklady_.find(zaklad);
    if (it != zaklady_.end())
        return it->second;
    std::string nazwa;
    query_->QuickExecSQL("SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?", {}, {Variant(zaklad)});
    if (!query_->IsEmpty())
        nazwa = Trim(query_->FieldByName("NAZWA").AsString());
    query_->Close();
    // An empty name is cached too, so a key without a unit is queried once and not for each row. A
    // name changed later is not noticed by this object.
    zaklady_[zaklad] = nazwa;
    return nazwa;
}

} // namespace qel
