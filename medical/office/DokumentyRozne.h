#pragma once
// The rules of the patient's various documents kept in the medical folder:
// which kind of unit reads which rights, how a chosen file is checked before
// it is stored, storing a file with a bounded number of attempts and the
// descriptions the document list shows.
#include "QelParamList.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace qel {

class TdmDokumenty;
class TdmSystem;
class TQelClientDataSet;
class TQelSqlProvider;

// The rights of the documents window by the unit kind of its first argument
// ("G" office, "O" ward, "I" admission room, "R" registration desk) and the
// user's staff group ("L" doctor reads the visits' right).
void UprawnieniaDokumentow(TQelParamList& params, const std::string& rodzaj, const std::string& grupa);
// The caption of the "current unit only" box; empty for "R", where the box
// is always on and hidden.
std::string PodpisTylkoBiezacejJednostki(const std::string& rodzaj);

// The content kind's description in the list ("Dokument Worda", "Grafika"...).
std::string OpisZawartosciDokumentu(const std::string& zawartosc);
// Picture kinds open in the picture dialog.
bool ZawartoscGraficzna(const std::string& zawartosc);

// A PDF file starts with "%PDF-".
bool PlikPdf(const std::string& plik);
// DOCX and ODT are zip archives; a binary Word document (.doc) is not.
bool PlikArchiwumZip(const std::string& plik);

// Stores with a bounded number of attempts (a content key above 0 is
// success); `miedzy` runs between attempts (the window's pending events).
// After the last failed attempt its error passes on, or "Nie można
// zapamiętać pliku " + plik when the attempt only returned 0.
std::int64_t ZapiszZPonowieniem(const std::function<std::int64_t()>& zapis, const std::function<void()>& miedzy,
                                const std::string& plik, int proby = 3);

// The calculated OpisRodzaju, OpisZawartosci and OpisZakladu of the
// documents module's documents: the kind's text from the dictionary
// "RodzajeDokumentowMedycznych" (through `slownik`; the code itself when it
// has none), the content kind's
// description and the unit's name (read once per unit).
class OpisyDokumentow {
public:
    OpisyDokumentow(TdmSystem& system, TdmDokumenty& dokumenty,
                    std::function<std::string(const std::string& kod)> slownik);
    ~OpisyDokumentow();
    OpisyDokumentow(const OpisyDokumentow&) = delete;
    OpisyDokumentow& operator=(const OpisyDokumentow&) = delete;

    std::string NazwaZakladu(std::int64_t zaklad);

private:
    TdmSystem& system_;
    TQelSqlProvider* provider_ = nullptr;
    std::unique_ptr<TQelClientDataSet> query_;
    std::map<std::int64_t, std::string> zaklady_;
};

} // namespace qel
