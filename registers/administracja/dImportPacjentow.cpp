/*
 * Stores one patient per call of Rekord, together with the phones, package and documents that the
 * file's schema maps. Przygotuj must come first, as it sets the mapping and the options that
 * Rekord follows. Each record finds or creates its patient, saves it, and then adds the parts that
 * hang on the patient's key. Keys of stored documents collect first for the record and then for
 * the run, so that their contents can be removed if either is undone; the caller reports the
 * outcome by PrzebiegZatwierdzony or PrzebiegWycofany.
 */
#include "dImportPacjentow.h"

#include "QelErrors.h"
#include "QelText.h"
#include "dCennikiSprzedazy.h"
#include "dDokumenty.h"
#include "dImport.h"
#include "dSystem.h"

#include <filesystem>
#include <utility>

namespace qel {

TImportPacjentow::TImportPacjentow(TdmSystem& system, PatientProgramContext pacjenci, FirmyProgramContext firmy,
                                   const TQelParamList& programParams)
    : system_(system),
      dm_(std::make_unique<TdmPacjenci>(system, std::move(pacjenci))),
      firmy_(std::make_unique<TdmFirmy>(system, std::move(firmy))),
      cenniki_(std::make_unique<TdmCennikiSprzedazy>(system, programParams)),
      dokumenty_(std::make_unique<TdmDokumenty>(system))
{
    dm_->ImportZZewnatrz = true;
    // Each record opens only the phones it adds to, not every detail set.
    dm_->SzczegolyNaZadanie = true;
    dokumenty_->SetTypTeczek("M");
    dm_->PacjenciOtworz(std::int64_t(-1));
}

// Defined here and not in the header, where TdmCennikiSprzedazy and TdmDokumenty are only
// declared: unique_ptr needs the complete types to delete them.
TImportPacjentow::~TImportPacjentow() = default;

void TImportPacjentow::Przygotuj(const TQelImportMapping& mapping, std::vector<std::string> cele, bool pakiet,
                                 bool nadpisywanie, std::string katalogDokumentow)
{
    // Only the address is kept, so the mapping must outlive the run. Rekord reads the current
    // record of the file through it.
    mapping_ = &mapping;
    cele_ = std::move(cele);
    pakiet_ = pakiet;
    nadpisywanie_ = nadpisywanie;
    katalogDokumentow_ = std::move(katalogDokumentow);
    // Keys left from an earlier run are forgotten here without deleting anything, so that run's
    // outcome must be reported before this call.
    dokumentyRekordu_.clear();
    dokumentyPrzebiegu_.clear();
    // Phones need the area code column and at least one of the two number columns in the schema;
    // otherwise they are not touched.
    telefony_ = (mapping.JestPoleZrodlowe("TELEFONY") || mapping.JestPoleZrodlowe("TELEFONY1")) &&
                mapping.JestPoleZrodlowe("KIERUNKOWY");
    dm_->SynchronizacjaTelefonow = telefony_;
    dokumenty_w_schemacie_ = mapping.JestPoleZrodlowe("ADRESDOKUMENTOW");
}

void TImportPacjentow::Rekord()
{
    if (!mapping_)
        throw Error("Brak schematu importu");
    const std::string nazwisko = Wartosc("NAZWISKO");
    const std::string imie = Wartosc("IMIE");
    const std::string peselPliku = Wartosc("PESEL");
    // A PESEL of another length counts as missing for the search, yet the description still shows
    // it as the file has it. With 10 characters and a number, the patient is sought by the number
    // alone; without a number the record is rejected. Only the length is tested here.
    const std::string pesel = CharCount(peselPliku) == 11 ? peselPliku : std::string();
    const std::string numer = Wartosc("NUMER");
    std::string opis = nazwisko + " " + imie;
    if (!peselPliku.empty() || !numer.empty()) {
        opis += " (";
        if (!peselPliku.empty())
            opis += " Pesel : " + peselPliku;
        if (!numer.empty())
            opis += " Numer : " + numer;
        opis += ")";
    }
    dokumentyRekordu_.clear();
    // The first lambda undoes a record, the second does its work. A failed removal of documents is
    // turned into a remark, so that it does not take the place of the reason for the rejection.
    RekordRejestruImportu(system_, opis, [&] {
        dm_->PacjenciAnuluj();
        try {
            UsunDaneDokumentow(dokumentyRekordu_);
        } catch (const std::exception& e) {
            Uwaga(opis + " --> " + e.what());
        }
    }, [&] {
        if (nazwisko.empty() || imie.empty() || (pesel.empty() && numer.empty()))
            throw Error("Brak/błędne dane identyfikacyjne");
        std::int64_t firma = 0;
        // The package data and the company are checked before the patient is written, so an
        // incomplete package rejects the record early.
        if (pakiet_) {
            const std::string nip = Wartosc("NIP_FIRMY");
            if (Wartosc("PAKIET_ID").empty() || nip.empty() || Wartosc("PAKIET_OD").empty())
                throw Error("Brak kompletu danych pakietu");
            firma = firmy_->KluczFirmyWgIdentyfikacji(nip, "", "");
            if (firma == 0)
                throw Error("Brak firmy dla pakietu");
        }
        // 0 means not found. The number is tried only when the PESEL is missing or finds nobody,
        // so the PESEL decides when the two point to different patients.
        std::int64_t klucz = 0;
        if (!pesel.empty()) {
            dm_->PacjenciOtworz(pesel, "P");
            klucz = dm_->KluczPacjenta();
        }
        if (klucz == 0 && !numer.empty()) {
            dm_->PacjenciOtworz(numer, "N");
            klucz = dm_->KluczPacjenta();
        }
        if (klucz > 0 && !nadpisywanie_)
            throw Error("Istnieje już pacjent dla podanego Pesel/numeru");
        // Key 0 stands for a new patient; only one that was found is switched to editing.
        dm_->SetKluczPacjenta(klucz);
        if (klucz > 0)
            dm_->Pacjenci.Edit();
        mapping_->PrzepiszWgSchematu(dm_->Pacjenci, cele_);
        // The patient is saved before the additions, because the package and the documents' folder
        // are attached by KluczPacjenta().
        dm_->PacjenciZapisz();
        if (telefony_)
            DodajTelefony();
        if (pakiet_)
            DodajPakiet(opis, firma);
        if (dokumenty_w_schemacie_ && !Wartosc("ADRESDOKUMENTOW").empty())
            DodajDokumenty(opis, nazwisko, imie, numer);
    });
    // Reached only by a record that went through: its documents now share the fate of the run.
    dokumentyPrzebiegu_.insert(dokumentyPrzebiegu_.end(), dokumentyRekordu_.begin(), dokumentyRekordu_.end());
    dokumentyRekordu_.clear();
}

void TImportPacjentow::PrzebiegZatwierdzony()
{
    // The contents stay in the database; only the keys are dropped, so that a later clean-up
    // cannot reach them.
    dokumentyPrzebiegu_.clear();
}

void TImportPacjentow::PrzebiegWycofany()
{
    UsunDaneDokumentow(dokumentyRekordu_);
    UsunDaneDokumentow(dokumentyPrzebiegu_);
}

void TImportPacjentow::UsunDaneDokumentow(std::vector<std::int64_t>& dokumenty)
{
    // Each document's contents on their own: one that cannot be deleted
    // does not keep the others.
    std::string blad;
    for (const std::int64_t dokument : dokumenty) {
        try {
            dokumenty_->UsunDaneDokumentu(dokument);
        } catch (const std::exception& e) {
            // The first error is kept for the message, and it is raised only after each key has
            // been tried.
            if (blad.empty())
                blad = e.what();
        }
    }
    // Cleared even after a failure, so a second call does not try the same keys again.
    dokumenty.clear();
    if (!blad.empty())
        throw Error("Nie usunięto treści dokumentów z bazy dokumentów : " + blad);
}

void TImportPacjentow::DodajTelefony()
{
    TQelClientDataSet& t = dm_->TelefonyPacjenta;
    if (!t.Active())
        dm_->OtworzTelefonyPacjenta();
    const std::string kierunkowy = Wartosc("KIERUNKOWY");
    for (const char* pole : {"TELEFONY", "TELEFONY1"}) {
        for (const std::string& numer : NumeryTelefonow(Wartosc(pole), kierunkowy)) {
            bool jest = false, saSmsy = false;
            // The phones are scanned again for each number, so one added a moment ago counts too:
            // a number present in both columns is stored once. The loop runs to the end even after
            // a match, because saSmsy covers all rows.
            for (t.First(); !t.Eof(); t.Next()) {
                jest = jest || Trim(t.FieldByName("TELEFON").AsString()) == numer;
                saSmsy = saSmsy || Trim(t.FieldByName("SMSY").AsString()) == "T";
            }
            if (jest)
                continue;
            t.Append();
            t.FieldByName("TELEFON").SetAsString(numer);
            t.FieldByName("AKTUALNY").SetAsString("T");
            // At most one "T" is added: to the first new number that does not begin with the area
            // code, if no phone has it yet. With area code 22, a new number starting 22 gets "N",
            // the next one starting 60 gets "T", and another starting 50 gets "N" again.
            t.FieldByName("SMSY").SetAsString(!saSmsy && numer.compare(0, 2, kierunkowy) != 0 ? "T" : "N");
            t.Post();
        }
    }
}

void TImportPacjentow::DodajPakiet(const std::string& opis, std::int64_t firma)
{
    const std::string pakiet = Wartosc("PAKIET_ID");
    TQelClientDataSet& p = cenniki_->PakietyPacjentow;
    cenniki_->PakietyPacjentowOtworz(dm_->KluczPacjenta());
    // The same package of the same company counts as held whatever its starting date, so a new
    // PAKIET_OD does not change it.
    for (p.First(); !p.Eof(); p.Next())
        if (p.FieldByName("FIRMA").AsInteger() == firma && Trim(p.FieldByName("PAKIET").AsString()) == pakiet) {
            Uwaga(opis + " --> pakiet istnieje - pozostawiono bez zmian");
            return;
        }
    p.Append();
    // The appended row is cancelled on an error, so that it is not left pending for the next
    // patient; the exception goes on and rejects the whole record.
    try {
        p.FieldByName("PACJENT").SetAsInteger(dm_->KluczPacjenta());
        p.FieldByName("FIRMA").SetAsInteger(firma);
        p.FieldByName("PAKIET").SetAsString(pakiet);
        mapping_->DoPola(p.FieldByName("DATA_OD"), Wartosc("PAKIET_OD"));
        cenniki_->PakietyZapisz();
    } catch (...) {
        cenniki_->PakietyAnuluj();
        throw;
    }
}

void TImportPacjentow::DodajDokumenty(const std::string& opis, const std::string& nazwisko, const std::string& imie,
                                      const std::string& numer)
{
    const DokumentyImportu d = PlikiDokumentowPacjenta(katalogDokumentow_, Wartosc("ADRESDOKUMENTOW"), numer);
    // A remark here means that no file is taken, while the patient and the other additions stay
    // stored.
    if (!d.uwaga.empty()) {
        Uwaga(opis + " --> " + d.uwaga);
        return;
    }
    TdmDokumenty& dm = *dokumenty_;
    dm.TeczkiOtworz("M", "C", dm_->KluczPacjenta());
    // The module stores no working document of its own meanwhile.
    dm.OtwieranieDokumentu = true;
    // The flag set above must be cleared on both ways out, because the module serves the following
    // records too.
    try {
        for (const std::string& plik : d.pliki) {
            const std::string nazwa = std::filesystem::path(plik).filename().string();
            bool jest = false;
            if (dm.Dokumenty.Active())
                for (dm.Dokumenty.First(); !dm.Dokumenty.Eof() && !jest; dm.Dokumenty.Next())
                    jest = Trim(dm.Dokumenty.FieldByName("OPIS").AsString()) == nazwa;
            if (!jest) {
                dm.ZapiszPlikJakoDokument(plik, nazwa, nazwisko + " " + imie);
                // Noted right after each file, so that a failure on the third file still lets the
                // first two be removed. The key is read from the current row of Dokumenty.
                dokumentyRekordu_.push_back(dm.Dokumenty.FieldByName("KLUCZ").AsInteger());
            }
        }
    } catch (...) {
        dm.OtwieranieDokumentu = false;
        throw;
    }
    dm.OtwieranieDokumentu = false;
}

} // namespace qel
