// The hospital printout's structured memos (the patient's defined data, the
// examinations of the admission room and the ward, the observations, the
// nursing entries and the procedure) with their page sets by unit, and the
// procedure picker of "Procedury" with the set combo.
#include "prnSzpitalnaHistoriaChoroby.h"

#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "ZestawyEdycyjne.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "dlgZleceniePrzyjecia.h"
#include "oSzpitala.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>

namespace qel {

namespace {

// A set that cannot be read leaves its memo without fields, not the printout
// without its report.
void Zestaw(TQelMemoEditObject& e, const std::string& zestaw)
{
    // Only Error is swallowed here. An exception of another type still reaches the caller, and so
    // would an Error from the second SetZestaw call below, which is no longer inside the try.
    try {
        e.SetZestaw(zestaw);
    } catch (const Error&) {
        e.SetZestaw({});
    }
}

} // namespace

// Ties each record set to its source and editor through one table, then builds the procedure
// picker. FobjSzpitala, FdmBadanieIzby and FdmHistoriaOddzialu must exist before the call, since
// their data sets are taken by address. UtworzModulyOddzialu runs it as its last step.
void TprnSzpitalnaHistoriaChoroby::UtworzPamieci()
{
    TobjSzpitala* o = FobjSzpitala;
    // One row per memo. The references point at members of the form, so the temporary table can go
    // away after the loop while the links made from it stay.
    struct Pamiec {
        TQelMemoRecordDataSet& rekord;
        TQelMemoEditObject& edytor;
        const char* nazwa;
        TQelClientDataSet* zrodlo;
    };
    // The hospital object may have no examination module. The ward examination memo then gets a
    // null source, while the other rows point at modules that are dereferenced unchecked.
    TQelClientDataSet* badanie = o->dmBadanie() ? &o->dmBadanie()->Historia : nullptr;
    for (const Pamiec& p : {Pamiec{PacjentMemoDefiniowane, edPacjentMemo, "PacjentMemoDefiniowane",
                                   &o->dmPacjenci().Pacjenci},
                            Pamiec{BadanieIzbyMemo, edBadanieIzbyMemo, "BadanieIzbyMemo", &FdmBadanieIzby->Historia},
                            Pamiec{BadanieOddzialuMemo, edBadanieOddzialuMemo, "BadanieOddzialuMemo", badanie},
                            Pamiec{ObserwacjeMemo, edObserwacjeMemo, "ObserwacjeMemo", &FdmHistoriaOddzialu->Historia},
                            Pamiec{PielegnacjaMemo, edPielegnacjaMemo, "PielegnacjaMemo",
                                   &FdmHistoriaOddzialu->Historia},
                            Pamiec{ProceduraMemo, edProceduraMemo, "ProceduraMemo", &FdmHistoriaOddzialu->Historia}}) {
        p.rekord.Name = p.nazwa;
        // Every memo reads the same DANE field. Observations, nursing and procedure even share one
        // history data set, so only the page set given to the editor makes them differ.
        p.rekord.SetDataField("DANE");
        p.rekord.SetDataSource(p.zrodlo);
        p.edytor.SetQelMemoRecordDataSet(&p.rekord);
        p.edytor.SetReadOnly(true);
        // The callback holds the raw pointer of the hospital object, so that object has to live as
        // long as the editors can ask for a set.
        p.edytor.OnOdczytZestawu = [o](TQelMemoEditObject& e) { o->MemoEditOdczytZestawu(e); };
    }

    actWyborProcedury = edProcedura->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                               QLineEdit::TrailingPosition);
    actWyborProcedury->setText(QStringLiteral("Wybór procedury"));
    connect(actWyborProcedury, &QAction::triggered, this, [this] { WyborProcedury(); });
    actWyczyscProcedure = edProcedura->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton),
                                                 QLineEdit::TrailingPosition);
    actWyczyscProcedure->setText(QStringLiteral("Wyczyść"));
    connect(actWyczyscProcedure, &QAction::triggered, this, [this] { WyczyscProcedure(); });
    // The activated signal comes from a choice made by the user, not from clear() or
    // setCurrentIndex(), so refilling the combo does not touch the procedure memo.
    connect(cbZestaw, &QComboBox::activated, this,
            [this] { Zestaw(edProceduraMemo, cbZestaw->currentData().toString().toStdString()); });
    ZestawyEdycyjne();
    StanyProcedury();
}

void TprnSzpitalnaHistoriaChoroby::ZestawyEdycyjne()
{
    cbZestaw->clear();
    for (const auto& [zestaw, tekst] : ZestawyEdycyjneProcedur(*dmSystem(), FobjSzpitala->Kontekst().Params))
        cbZestaw->addItem(QString::fromStdString(tekst), QString::fromStdString(zestaw));
    // Adding the first item to an empty combo selects it. Going back to -1 keeps "no set chosen"
    // as the start, which ProceduryWizyty tests with currentIndex() >= 0.
    cbZestaw->setCurrentIndex(-1);
}

// Points the procedure memo at the history of the current unit and picks its page set from the
// procedure entry given by key, or an empty set without a key.
void TprnSzpitalnaHistoriaChoroby::ZestawKluczaProcedury()
{
    // The procedure memo reads the admission room's history there, the
    // ward's elsewhere; with a procedure key it takes that entry's set.
    const bool izba = FobjSzpitala->State() == "IZBAPRZYJEC";
    TdmHistoria& historia = izba ? *FdmHistoriaIzby : *FdmHistoriaOddzialu;
    ProceduraMemo.SetDataSource(&historia.Historia);
    if (FKluczProcedury <= 0) {
        Zestaw(edProceduraMemo, {});
        return;
    }
    // The entry has to be opened first, because its ZestawProcedury field is read from the record
    // this call loads.
    historia.HistoriaOtworz(FKluczProcedury);
    Zestaw(edProceduraMemo, TrimmedTextIfPresent(historia.Historia, "ZestawProcedury"));
}

// Takes the page sets from the unit's record: the patient memo in both cases, then either the
// examination of the admission room or the three ward memos. Memos of the other unit keep the set
// they had.
void TprnSzpitalnaHistoriaChoroby::ZestawyJednostki(bool izba)
{
    TQelClientDataSet& z = (izba ? FdmZakladIzby : FdmZakladOddzialu)->Zaklady;
    Zestaw(edPacjentMemo, TrimmedTextIfPresent(z, "ZESTAWPAC"));
    if (izba) {
        Zestaw(edBadanieIzbyMemo, TrimmedTextIfPresent(z, "ZESTAW"));
        return;
    }
    // The ward examination can use two sets joined into one list. With ZESTAW "A" and ZESTAW1 "B"
    // the result is "A;B"; with ZESTAW1 blank it is "A", without a stray separator.
    std::vector<std::string> badanie;
    for (const char* pole : {"ZESTAW", "ZESTAW1"})
        if (std::string t = TrimmedTextIfPresent(z, pole); !t.empty())
            badanie.push_back(t);
    Zestaw(edBadanieOddzialuMemo, JoinStrings(badanie, ";"));
    Zestaw(edObserwacjeMemo, TrimmedTextIfPresent(z, "ZESTAWOBS"));
    Zestaw(edPielegnacjaMemo, TrimmedTextIfPresent(z, "ZESTAWPIEL"));
}

// Finds the memo by its table name, ignoring case and outer spaces, and returns the field as
// display text. An unknown name, an inactive or empty record and a missing field all give an empty
// text, so a script gets no error.
std::string TprnSzpitalnaHistoriaChoroby::MemoFieldData(const std::string& table, const std::string& field)
{
    const std::string t = UpperCase(Trim(table));
    TQelMemoRecordDataSet* ds = t == "PACJENTMEMODEFINIOWANE" ? &PacjentMemoDefiniowane
                                : t == "BADANIEODDZIALUMEMO"  ? &BadanieOddzialuMemo
                                : t == "BADANIEIZBYMEMO"      ? &BadanieIzbyMemo
                                : t == "OBSERWACJEMEMO"       ? &ObserwacjeMemo
                                : t == "PIELEGNACJAMEMO"      ? &PielegnacjaMemo
                                                              : nullptr;
    if (!ds || !ds->Active() || ds->IsEmpty())
        return {};
    DataSetField* f = ds->FindField(field);
    return f ? ds->FieldText(*f) : std::string();
}

// Uses the same names as MemoFieldData but asks the editor's page set instead of the record, so
// the answer depends on the set last given by ZestawyJednostki. Keep both name lists in step.
std::string TprnSzpitalnaHistoriaChoroby::MemoFieldDictionary(const std::string& table, const std::string& field,
                                                              const std::string& value)
{
    const std::string t = UpperCase(Trim(table));
    TQelMemoEditObject* e = t == "PACJENTMEMODEFINIOWANE" ? &edPacjentMemo
                            : t == "BADANIEODDZIALUMEMO"  ? &edBadanieOddzialuMemo
                            : t == "BADANIEIZBYMEMO"      ? &edBadanieIzbyMemo
                            : t == "OBSERWACJEMEMO"       ? &edObserwacjeMemo
                            : t == "PIELEGNACJAMEMO"      ? &edPielegnacjaMemo
                                                          : nullptr;
    return e ? e->ZestawStron().SlownikPola(field, value) : std::string();
}

// The choice comes back through the callback, which takes key, name and page set from the picked
// row and hands them to UstawProcedure.
void TprnSzpitalnaHistoriaChoroby::WyborProcedury()
{
    if (!FobjSzpitala)
        return;
    WybierzProcedury(this, FobjSzpitala->FieldByName("OddzialSzpitala").AsInteger(), ArgsAsString(2),
                     [this](TQelClientDataSet& ds) {
                         UstawProcedure(ds.FieldByName("KLUCZ").AsInteger(), TrimmedTextIfPresent(ds, "NAZWA"),
                                        TrimmedTextIfPresent(ds, "ZESTAW"));
                     });
}

void TprnSzpitalnaHistoriaChoroby::UstawProcedure(std::int64_t klucz, const std::string& nazwa,
                                                  const std::string& zestaw)
{
    FProcedura = klucz;
    edProcedura->setText(QString::fromStdString(nazwa));
    // Choosing a concrete procedure puts the kind back to the first entry, which ProceduryWizyty
    // passes on as 0.
    cbRodzajProcedury->setCurrentIndex(0);
    Zestaw(edProceduraMemo, zestaw);
    StanyProcedury();
}

// Undoes UstawProcedure for the key, the text and the memo's set, but leaves the kind and the set
// combo as they are.
void TprnSzpitalnaHistoriaChoroby::WyczyscProcedure()
{
    FProcedura = 0;
    edProcedura->clear();
    Zestaw(edProceduraMemo, {});
    StanyProcedury();
}

void TprnSzpitalnaHistoriaChoroby::StanyProcedury()
{
    actWyczyscProcedure->setVisible(FProcedura > 0);
}

} // namespace qel
