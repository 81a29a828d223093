// The NFZ files of the sales invoice: the refund bill (REF) and the
// electronic invoice (FAKT), plain or signed, written for the current
// document with the sent mark, and the mark's withdrawal. The file chosen
// appears only with the mark: the text goes to a file beside it inside the
// transaction that saves the mark, and takes the chosen name after commit;
// a rollback removes it, so neither a file nor a mark is left.
#include "fFaktury.h"

#include "FakturaElektronicznaNFZ.h"
#include "FakturySprzedazy.h"
#include "FlagaNaCzas.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelUserInteraction.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"

#include <QFileDialog>

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace qel {

namespace {

namespace fs = std::filesystem;

// A file the program may replace: not marked read-only, writable, and so is
// its folder.
bool MoznaUsunac(const std::string& plik)
{
    std::error_code blad;
    const fs::perms prawa = fs::status(plik, blad).permissions();
    if (blad || (prawa & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none)
        return false;
    if (::access(plik.c_str(), W_OK) != 0)
        return false;
    const fs::path folder = fs::path(plik).parent_path();
    return ::access((folder.empty() ? fs::path(".") : folder).c_str(), W_OK) == 0;
}

} // namespace

void TfrmFaktury::AkcjePlikowNFZ()
{
    const auto plik = [this](const char* nazwa, PlikNFZ rodzaj) {
        auto* a = static_cast<TQelDBAction*>(Akcja(nazwa));
        a->BeforeTransaction = [this, rodzaj](TQelDBAction&) {
            plikDocelowy_ = WybierzPlikNFZ(rodzaj);
            if (plikDocelowy_.empty())
                throw SilentAbort();
        };
        a->InsideTransaction = [this, rodzaj](TQelDBAction&) { ZapiszPlikNFZDokumentu(rodzaj, plikDocelowy_); };
        a->AfterCommit = [this](TQelDBAction&) {
            const std::string tymczasowy = plikTymczasowy_, docelowy = plikDocelowy_;
            plikTymczasowy_.clear();
            std::error_code blad;
            fs::rename(tymczasowy, docelowy, blad);
            if (blad) {
                std::remove(tymczasowy.c_str());
                OpisStatusu();
                throw Error("Nie można zapisać pliku " + docelowy + ": " + blad.message());
            }
            OpisStatusu();
        };
        a->AfterRollback = [this](TQelDBAction&) {
            if (!plikTymczasowy_.empty())
                std::remove(plikTymczasowy_.c_str());
            plikTymczasowy_.clear();
            // The header as the database kept it.
            OdswiezDane();
        };
    };
    plik("actZapiszDoXMLNFZ", PlikNFZ::REF);
    plik("actZapiszDoXMLFaktureNFZ", PlikNFZ::FAKT);
    plik("actZapiszDoXMLFaktureNFZPodpisana", PlikNFZ::FAKTPodpisana);
    plik("actZapiszDoXMLFaktureNFZPodpisanaxAdES", PlikNFZ::FAKTPodpisanaXAdES);

    auto* wycofanie = static_cast<TQelDBAction*>(Akcja("actWycofanieXML"));
    wycofanie->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy wycofać informację o wysłaniu faktury do pliku XML ?"))
            throw SilentAbort();
    };
    wycofanie->InsideTransaction = [this](TQelDBAction&) { OznaczWyslanieXML(false); };
    wycofanie->AfterCommit = [this](TQelDBAction&) { OpisStatusu(); };
    wycofanie->AfterRollback = [this](TQelDBAction&) { OdswiezDane(); };
}

std::string TfrmFaktury::WybierzPlikNFZ(PlikNFZ rodzaj)
{
    TQelClientDataSet& h = Naglowek();
    if (TrimmedText(h, "WYSLANO_XML") == "T" &&
        !AskYesNo("Dokument już był wyprowadzany do pliku XML\n\rCzy wyprowadzać ponownie ?"))
        return {};
    const std::string nazwa = NazwaPlikuNFZ(rodzaj == PlikNFZ::REF ? "REF_" : "FRA_", FieldText(h, "OpisDokumentu"));
    SaveDialog->selectFile(QString::fromStdString(nazwa));
    if (SaveDialog->exec() != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty())
        return {};
    const std::string plik = SaveDialog->selectedFiles().front().toStdString();
    std::error_code blad;
    if (fs::exists(plik, blad)) {
        if (!AskYesNo("Podany plik już istnieje, czy zapisać dane na jego miejsce ?"))
            return {};
        // The old file is replaced once the new one is written and marked.
        if (!MoznaUsunac(plik))
            throw Error("Pliku nie można usunąć");
    }
    return plik;
}

void TfrmFaktury::ZapiszPlikNFZDokumentu(PlikNFZ rodzaj, const std::string& plik)
{
    TQelClientDataSet& h = Naglowek();
    const std::int64_t rok = FieldInt(h, "ROK");
    const bool korekta = FieldInt(h, "VATORYGKLUCZ") != 0;
    if (rodzaj == PlikNFZ::REF) {
        if (rok < 2012)
            throw Error("Faktury z roku 2011 i wcześniejszych nie są w tej wersji systemu obsługiwane");
    } else if (rok < 2014) {
        throw Error("Faktury z roku 2013 i wcześniejszych nie są obsługiwane");
    }
    // Beside the chosen file, in its folder, so that the rename replaces it.
    const std::string tymczasowy = plik + ".nowy";
    std::remove(tymczasowy.c_str());
    plikTymczasowy_ = tymczasowy;
    TdmSprzedazZakupy& dm = *dmSprzedazZakupy();
    switch (rodzaj) {
    case PlikNFZ::REF:
        if (korekta)
            dm.ZapiszFaktureDoXMLNFZKorekta_2_2(*this, tymczasowy);
        else
            dm.ZapiszFaktureDoXMLNFZ_2_2(*this, tymczasowy);
        break;
    case PlikNFZ::FAKT:
        if (korekta)
            dm.ZapiszFaktureElektrDoXMLNFZKorekta(*this, tymczasowy);
        else
            dm.ZapiszFaktureElektrDoXMLNFZ(*this, tymczasowy);
        break;
    case PlikNFZ::FAKTPodpisana:
    case PlikNFZ::FAKTPodpisanaXAdES: {
        const std::string tekst = korekta ? dm.ZapiszFaktureElektrDoXMLNFZKorekta(*this, std::string())
                                          : dm.ZapiszFaktureElektrDoXMLNFZ(*this, std::string());
        PodpiszFaktureElektrNFZ(tekst, rodzaj == PlikNFZ::FAKTPodpisanaXAdES, tymczasowy);
        break;
    }
    }
    OznaczWyslanieXML(true);
}

void TfrmFaktury::OznaczWyslanieXML(bool wyslano)
{
    TdmDokumentyKsiegowe& dk = *dmDokumentyKsiegowe();
    TFlagaNaCzas automat(dk.ZapisAutomatyczny, true);
    EdycjaNaglowka();
    if (wyslano)
        Naglowek().FieldByName("WYSLANO_XML").SetAsString("T");
    else
        Naglowek().FieldByName("WYSLANO_XML").Clear();
    dk.DokumentyZapisz();
}

} // namespace qel
