#pragma once
// The services the sales invoice form lends the NFZ invoice generator: its
// period, its accounting-document module (the current document with its
// fields), the classification dictionaries of its chart of accounts and
// definition, the firm's data and the posting, and its sales module's
// specification lines. The invoice form template implements it, so every
// invoice form derived from it lends it; the tests' host stands in where no
// form is open.
#include "QelClientDataSet.h"
#include "QelOpenData.h"
#include "QelDateTime.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

// An open-data object so that the invoice form hands itself to the dialog
// as its parameter object.
class UslugiFakturyNFZ : public TQelOpenDataObject {
public:
    virtual ~UslugiFakturyNFZ() = default;

    // ---- the form
    virtual int Rok() const = 0;
    virtual int Miesiac() const = 0;

    // ---- the accounting-document module
    // The current document (being created or written out).
    virtual TQelClientDataSet& DokumentyKsiegowe() = 0;
    // Clears the form's data and makes a new document current, in insert
    // state: its key from DAJ_DOKUMENTYKSIEGOWE, the form's entity,
    // definition, year and month, payment "W" and the default dates.
    virtual void UtworzNowyDokument() = 0;
    // Saves the current document; refusals of the saving rules raise.
    virtual void DokumentyZapisz() = 0;
    // Reads the current document and its lines again from the database
    // (after a creation, committed or rolled back).
    virtual void OdswiezDane() = 0;
    // The default sale date: today moved into the module's year and month.
    virtual void UstawDateSprzed() = 0;
    virtual TDateTime DataSprzedazy() const = 0;
    // While on, saving a document skips the check of its dates against its period.
    virtual void SetFakturaNFZ(bool on) = 0;
    // The document's automatic calculation.
    virtual void SetAutomatyczneLiczenie(bool on) = 0;

    // ---- the chart of accounts and the definition
    // The definition's classification dictionary numbers (first, second, third).
    virtual std::array<int, 3> NumerySlownikowKlasyfikacji() const = 0;
    // The entries of the year's classification dictionary of that number as
    // lines of a key, "=" and a name.
    virtual std::vector<std::string> SlownikKlasyfikacji(int numer) const = 0;
    // Section "RodzajeFaktur" of the definition's data text.
    virtual std::vector<std::string> RodzajeFaktur() const = 0;

    // ---- the firm and the posting
    virtual void PodlaczDaneKontrahenta() = 0;
    virtual void PobierzDaneKontrahenta() = 0;
    virtual void DekretacjaDokumentu() = 0;
    // The full accounting symbol of the document of that key (unit,
    // definition, year, month, original flag, type, document type, number).
    virtual std::string SymbolDokumentuKsiegowego(std::int64_t klucz) = 0;

    // ---- the sales module's specification lines
    virtual TQelClientDataSet& SpecyfikacjaFaktury() = 0;
    // Appends a line to the current document: line number lp (below 1 the
    // next free one), the document's fields; with bezLiczenia the line's
    // automatic calculation is off.
    virtual void NowaPozSpecyfikacji(int lp, bool bezLiczenia) = 0;
    // The line's automatic calculation: while on, setting ILOSC or CENA
    // computes the line's amounts.
    virtual void SetLiczeniePozycji(bool on) = 0;
    virtual void SpecyfikacjaFakturyZapisz() = 0;
    virtual void SpecyfikacjaFakturyAnuluj() = 0;
    // The sales module's copy of another document's lines: kopiowanie 0 a
    // correction of the document named by the current document's
    // VATORYGKLUCZ (restated lines with LPORYGINALU set, then unless
    // tylkoOryginal the lines to be edited), else a copy of the document
    // of that key.
    virtual void KopiujSpecyfikacjeFaktury(bool zerujKorekte, int kopiowanie, bool tylkoOryginal) = 0;
    // While on, editing a line marked AUTOMAT "T" asks nothing.
    virtual void SetTworzenieSpecyfikacjiNFZ(bool on) = 0;
};

} // namespace qel
