#pragma once
// The patients' import, one record at a time, headless: a patient of the
// current record of a file (through its schema) written into the patients'
// register through its module, so that its checks apply, with the phones,
// the package and the PDF documents the schema maps. An existing patient (by
// an 11-character PESEL, then by number) is overwritten only when asked.
#include "QelImportMapping.h"
#include "QelParamList.h"
#include "dFirmy.h"
#include "dPacjenci.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmCennikiSprzedazy;
class TdmDokumenty;
class TdmSystem;

class TImportPacjentow {
public:
    TImportPacjentow(TdmSystem& system, PatientProgramContext pacjenci, FirmyProgramContext firmy,
                     const TQelParamList& programParams);
    ~TImportPacjentow();
    TImportPacjentow(const TImportPacjentow&) = delete;
    TImportPacjentow& operator=(const TImportPacjentow&) = delete;

    TdmPacjenci& Pacjenci() { return *dm_; }

    // What a run takes: the mapping of the file's current record, the
    // kind's targets, whether the schema maps a whole package, overwriting,
    // and the root the documents' folders must lie under.
    void Przygotuj(const TQelImportMapping& mapping, std::vector<std::string> cele, bool pakiet, bool nadpisywanie,
                   std::string katalogDokumentow);
    // The current record: stored whole, or rejected with a qel::Error
    // "Nazwisko Imię ( Pesel : … Numer : …) --> reason".
    void Rekord();

    // The documents' contents go to the documents database, which the run's
    // transaction does not cover: those of a rejected record are deleted at
    // once; those of the run stay once it is committed (PrzebiegZatwierdzony)
    // and are deleted when it is rolled back (PrzebiegWycofany).
    void PrzebiegZatwierdzony();
    void PrzebiegWycofany();

    // A remark that leaves the record stored (a package already held, a
    // documents' folder refused).
    std::function<void(const std::string&)> OnUwaga;

private:
    std::string Wartosc(const char* pole) const { return mapping_->InputValue(pole); }
    void DodajTelefony();
    void DodajPakiet(const std::string& opis, std::int64_t firma);
    void DodajDokumenty(const std::string& opis, const std::string& nazwisko, const std::string& imie,
                        const std::string& numer);
    void Uwaga(const std::string& text)
    {
        if (OnUwaga)
            OnUwaga(text);
    }

    TdmSystem& system_;
    std::unique_ptr<TdmPacjenci> dm_;
    std::unique_ptr<TdmFirmy> firmy_;
    std::unique_ptr<TdmCennikiSprzedazy> cenniki_;
    std::unique_ptr<TdmDokumenty> dokumenty_;
    const TQelImportMapping* mapping_ = nullptr;
    std::vector<std::string> cele_;
    bool pakiet_ = false, nadpisywanie_ = false, telefony_ = false, dokumenty_w_schemacie_ = false;
    std::string katalogDokumentow_;
    // The documents (keys owning contents) stored by the record and the run.
    std::vector<std::int64_t> dokumentyRekordu_, dokumentyPrzebiegu_;
    void UsunDaneDokumentow(std::vector<std::int64_t>& dokumenty);
};

} // namespace qel
