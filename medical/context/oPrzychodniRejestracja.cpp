// The registration desk's binding of a patient to the day's stay, the
// stay's register-book number, and new orders filled from a visit or a stay.
#include "QelBezKontrolek.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelText.h"
#include "dNumeryKsiag.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oVovarevared.h"

namespace qel {

namespace {

// Zero stands both for a null value and for a field the dataset does not have, so callers cannot
// tell the two apart.
TDateTime DataPola(TQelClientDataSet& ds, const char* pole)
{
    DataSetField* f = ds.FindField(pole);
    return f && !f->IsNull() ? f->AsDateTime() : 0;
}

std::int64_t LiczbaPola(TQelClientDataSet& ds, const char* pole)
{
    DataSetField* f = ds.FindField(pole);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

int RokDaty(TDateTime d)
{
    int y = 0, m = 0, dd = 0;
    DecodeDate(d, y, m, dd);
    return y;
}

// Copies a value as it is (an empty source clears the target).
void Przepisz(TQelClientDataSet& cel, const char* doPola, TQelClientDataSet& zrodlo, const char* zPola)
{
    cel.FieldByName(doPola).SetValue(zrodlo.FieldByName(zPola).Value());
}

// Unlike Przepisz, an empty or missing source leaves the target's CHOROBA as it was.
void ChorobaZasadnicza(TQelClientDataSet& cel, TQelClientDataSet& zrodlo)
{
    DataSetField* ch = zrodlo.FindField("CHOROBAZAS1");
    if (ch && !ch->IsNull() && !Trim(ch->AsString()).empty())
        cel.FieldByName("CHOROBA").SetAsString(ch->AsString());
}

} // namespace

// Binds patient and stay in steps that depend on their order. A Pob of 0 asks for the stay to be
// looked up, which needs FZaklad to be set; a negative Pob skips both the lookup and SetPobyt.
void TobjPrzychodni::PacjentRejestracji(std::int64_t Pac, std::int64_t Pob, bool ZapisNowego,
                                        bool BezZamykaniaIZlecen, std::int64_t AZlec)
{
    if (Pac == 0)
        return;
    if (!BezZamykaniaIZlecen)
        ZamknijPobyt(false);
    if (Pob == 0 && FZaklad > 0)
        Pob = PobytDlaPacjenta(Pac);
    SetPacjent(Pac);
    if (Pob >= 0)
        SetPobyt(Pob);
    // With an order but no stay, -1 forces the PobierzPobyt call below. For Pac 7, AZlec 30 and no
    // stay found, SetPobyt gets 0 and then PobierzPobyt gets (7, -1, 0, 30).
    if (AZlec > 0 && Pob == 0)
        Pob = -1;
    if (Pob != 0)
        PobierzPobyt(Pac, Pob, 0, AZlec);
    else if (Pac > 0 && dmPacjenci().KluczPacjenta() != Pac)
        // No stay on the day: the patient is bound all the same.
        dmPacjenci().SetKluczPacjenta(Pac);
    // FPobyt is passed because the local Pob may be -1 by now.
    if (!BezZamykaniaIZlecen && FZaklad > 0)
        PobierzZlecenia(Pac, FPobyt, {}, {});
    // Only a stay being inserted is saved here; one merely in edit stays open for the user. The
    // automatic save skips TestowaniePodstawyPobytu.
    if (ZapisNowego && dmPobyty().Pobyty.State() == TDataSetState::dsInsert)
        ZapiszPobytRejestracji(true);
}

void TobjPrzychodni::ZapiszPobytRejestracji(bool AAutomat)
{
    TQelClientDataSet& pb = dmPobyty().Pobyty;
    if (!Editing(pb))
        return;
    if (!AAutomat)
        TestowaniePodstawyPobytu(pb, DataPola(pb, "ZGL_DATA"));
    // Refused or rolled back, the stay is back as it was typed: the book
    // number set here is drawn afresh by the next save.
    pb.SaveOrKeepEditing([&] {
        system_.RunTransaction([&] {
            // The preparation, the number and the write share one transaction, so a failure in any
            // of them undoes them together. The number is set after the preparation and before the
            // write that stores it.
            PrzedZapisemPodstawyPobytu(pb, "");
            UstawNumerPobytuRejestracji();
            dmPobyty().PobytyZapisz();
        });
    });
    // A newly inserted stay becomes the object's current one only after the save has succeeded;
    // when the key is already current nothing is set again.
    if (const std::int64_t klucz = dmPobyty().KluczPobytu(); klucz > 0 && klucz != FPobyt)
        SetPobyt(klucz);
}

void TobjPrzychodni::UstawNumerPobytuRejestracji()
{
    TQelClientDataSet& pb = dmPobyty().Pobyty;
    const int rok = RokDaty(DataPola(pb, "ZGL_DATA"));
    // The year follows ZGL_DATA, so moving the date to another year corrects it; an equal year is
    // not written again.
    if (LiczbaPola(pb, "ZGL_ROK") != rok)
        pb.FieldByName("ZGL_ROK").SetAsInteger(rok);
    const std::int64_t zaklad = LiczbaPola(pb, "ZGL_ZAKLAD");
    std::int64_t numer = LiczbaPola(pb, "ZGL_NUMER");
    // Only a stay without a number gets a proposal: the highest number of that year and ZGL_ZAKLAD
    // plus one, so 41 gives 42 and an empty book gives 1.
    if (numer == 0)
        numer = Wartosc("SELECT COALESCE(MAX(ZGL_NUMER), 0) + 1 FROM POBYTY WHERE ZGL_ROK = ? AND ZGL_ZAKLAD = ?",
                        {Variant(rok), Variant(zaklad)})
                    .AsInteger();
    // The number is a proposal, typed or computed; what NowyNumer returns is what the stay keeps.
    pb.FieldByName("ZGL_NUMER").SetAsInteger(dmNumeryKsiag().NowyNumer(rok, zaklad, "A", numer, &pb));
}

void TobjPrzychodni::PobierzZlecenia(std::int64_t Pac, std::int64_t Pob, const std::string& ASkr_root,
                                     const std::string& ASkr_extension)
{
    // Patient and stay are set before the opening, because ZleceniaOtworz is handed this object.
    SetPacjent(Pac);
    SetPobyt(Pob);
    TdmZlecenia& z = dmZlecenia();
    z.ZleceniaOtworz(*this, false, ASkr_root, ASkr_extension);
    if (z.Zlecenia.Active() && !z.Zlecenia.IsEmpty())
        z.Zlecenia.Last();
}

void TobjPrzychodni::ZlecenieZDozodoru(TQelClientDataSet& ARuchPrz, TQelClientDataSet& AZlec)
{
    BezKontrolek bez(AZlec);
    Przepisz(AZlec, "DOK_UBEZP_TYP_INSTYTUCJI", ARuchPrz, "DOK_UBEZP_TYP_INSTYTUCJI");
    AZlec.FieldByName("PODSTAWA").SetAsString("S");
    Przepisz(AZlec, "DOK_UBEZP_ODDZIAL_NFZ", ARuchPrz, "DOK_UBEZP_ODDZIAL_NFZ");
    Przepisz(AZlec, "TYPWIZYTY", ARuchPrz, "TYPWIZYTY");
    Przepisz(AZlec, "PROGRAMMED", ARuchPrz, "PROGRAMMED");
    const std::string firma = Zmienna("firma", "klucz");
    // A text that is not a number gives 0 instead of an error.
    AZlec.FieldByName("SKR_FIRMA").SetAsInteger(StrToIntDef(Trim(firma), 0));
    Przepisz(AZlec, "SKR_ZAKLAD", ARuchPrz, "ZAKLAD");
    Przepisz(AZlec, "SKR_OSOBA", ARuchPrz, "PRZ_OSOBA");
    AZlec.FieldByName("SKR_DATA").SetAsDateTime(DateOf(DataPola(ARuchPrz, "PRZ_DATA")));
    ChorobaZasadnicza(AZlec, ARuchPrz);
}

void TobjPrzychodni::ZlecenieZRejestracji(TQelClientDataSet& APobyt, TQelClientDataSet& AZlec)
{
    BezKontrolek bez(AZlec);
    for (const char* pole : {"DOK_UBEZP_TYP_INSTYTUCJI", "PODSTAWA", "DOK_UBEZP_ODDZIAL_NFZ", "TYPWIZYTY", "PROGRAMMED",
                             "SKR_FIRMA", "SKR_ZAKLAD", "SKR_OSOBA"})
        Przepisz(AZlec, pole, APobyt, pole);
    // A missing date leaves the order's own date alone, while an empty source among the fields
    // copied above clears its target.
    if (const TDateTime skr = DataPola(APobyt, "SKR_DATA"); skr > 0)
        AZlec.FieldByName("SKR_DATA").SetAsDateTime(DateOf(skr));
    ChorobaZasadnicza(AZlec, APobyt);
}

// Both flags are read in one read-only transaction on the given connection, and each is true when
// at least one matching row exists.
DefinicjeRejestracji PoliczDefinicjeRejestracji(Connection& polaczenie)
{
    Transaction tr(polaczenie, TransactionOptions{TransactionMode::ReadOnly});
    DefinicjeRejestracji d;
    d.CennikiRozliczen = QueryValue(tr, "SELECT COUNT(*) FROM CennikiSprzedazy WHERE typ = ?", {Variant(std::string("D"))})
                             .AsInteger() > 0;
    d.KartyPacjenta = QueryValue(tr, "SELECT COUNT(klucz) FROM DEFINICJE_KART_PACJENTA WHERE typ = ? AND WRejestracji = ?",
                                 {Variant(std::string("P")), Variant(std::string("T"))})
                          .AsInteger() > 0;
    tr.Commit();
    return d;
}

} // namespace qel
