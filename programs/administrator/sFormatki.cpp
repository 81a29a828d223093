/*
 * One look-up window serves two lists, with pojecia choosing between forms and data fields for the
 * captions, the columns and the data module alike.
 */
#include "sFormatki.h"

#include "QelErrors.h"
#include "dFormatkiDanych.h"
#include "dSystem.h"

namespace qel {

TskWyborFormatek::TskWyborFormatek(bool pojecia, QWidget* parent) : TqelSeekForm(parent), pojecia_(pojecia)
{
    setObjectName(pojecia ? "skPolaDanych" : "skFormatka");
    setWindowTitle(pojecia ? QStringLiteral("Wybór pola danych") : QStringLiteral("Wybór formatki na dane"));
    ResultKeyField = "KLUCZ";
    if (pojecia) {
        GridColumns = {{"IDENT", "Ident"}, {"NAZWA", "Nazwa pola"}, {"OpisTypuWartosci", "Wartość"},
                       {"OpisGrupy", "Grupa"}};
        GridColumnWidths = {{"NAZWA", 280}};
    } else {
        GridColumns = {{"IDENT", "Ident"}, {"NAZWA", "Nazwa"}};
        GridColumnWidths = {{"NAZWA", 240}};
    }
    resize(620, 460);
}

TskWyborFormatek::~TskWyborFormatek() = default;

TQelClientDataSet* TskWyborFormatek::DataSet() const { return dm_ ? &dm_->Dane : nullptr; }

void TskWyborFormatek::Install()
{
    // The data module is created and read on the first opening only. It gets the same pojecia flag
    // as the constructor, so the columns and the rows belong to the same list.
    if (!Installed()) {
        if (!dmSystem())
            throw Error("Brak połączenia z bazą danych");
        dm_ = std::make_unique<TdmWyborFormatek>(*dmSystem(), pojecia_);
        OpenData(false);
    }
    TqelSeekForm::Install();
}

// Needs the module made in Install, while DataSet answers null before that.
void TskWyborFormatek::OpenData(bool refresh) { dm_->Otworz(refresh); }

} // namespace qel
