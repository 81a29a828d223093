#pragma once
// What the accounting document look-up shows: the registers (document
// definitions) of a type and year the user may open, and the list's
// columns by document type. Every value reaches the statements bound.
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TQelClientDataSet;
class ZapytanieSlownika;

// The logged-in user's stored value of one right of a tab ("" when no row),
// the user's key, tab and right bound.
std::string WartoscPrawaUzytkownika(ZapytanieSlownika& q, int osoba, const char* zakladka, const std::string& prawo);

struct WarunkiRejestrowWyboru {
    std::int64_t Podmiot = 0;        // the look-up's financial entity
    std::string Typ;                 // the document type letter
    int Rok = 0;
    bool TylkoZaliczkowe = false;    // only registers of sub-kind "ZAL"
    int Osoba = 0;                   // the logged-in user's key
    bool Administrator = false;      // the user holds the administrator right
};

// Lines "key=name" of the registers of the entity, type and year, by name.
// An administrator sees every register; any other user (also while the
// program works for a financial entity) those whose right "REJESTR_" + key
// of tab REJESTRY, or else "FAKTURY_" + key of tab FAKTURY, holds a value
// other than "NOT". Query: read on it, else on a query of the session.
std::vector<std::string> RejestryWyboruDokumentu(const WarunkiRejestrowWyboru& w, TQelClientDataSet* Query = nullptr);

struct KolumnaWyboruDokumentu {
    std::string Pole, Tytul;
    bool Widoczna = true;
};

// The look-up's grid columns in order, shown or hidden for the type.
std::vector<KolumnaWyboruDokumentu> KolumnyWyboruDokumentu(const std::string& typ);

} // namespace qel

#include "QelOpenData.h"

namespace qel {

class TdmDokumentyKsiegowe;

// The parameter object the accounting windows are opened with: the
// calling form's accounting document module.
class TObiektDokumentowKsiegowych : public TQelOpenDataObject {
public:
    explicit TObiektDokumentowKsiegowych(TdmDokumentyKsiegowe& modul) : Modul(modul) {}
    TdmDokumentyKsiegowe& Modul;
};

} // namespace qel
