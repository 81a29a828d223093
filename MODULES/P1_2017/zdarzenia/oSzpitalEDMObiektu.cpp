/*
 * Answers the medical documentation's questions about the hospital from the datasets of the
 * hospital visit object. The reading methods copy or point at whatever row is current there, so a
 * stay has to be opened first, by the hospital itself or through OtworzPobytOddzialu. The two
 * methods that return a stay raise when no row with a key is current, while the epicrisis comes
 * back empty.
 */
#include "oSzpitalEDMObiektu.h"

#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchSzpitalny.h"
#include "oSzpitala.h"

namespace qel::p1 {

namespace {

// A null date becomes 0, so a stay without a discharge date has Wypis 0.
TDateTime Data(TQelClientDataSet& ds, const char* pole)
{
    const Variant v = ds.FieldByName(pole).Value();
    return v.IsNull() ? 0 : v.AsDateTime();
}

} // namespace

std::int64_t KontrolerSzpitalaObiektu::Pacjent() { return szpital_.Pacjent(); }

KontrolerSzpitalaEDM::RuchSzpitalny KontrolerSzpitalaObiektu::BiezacyRuchSzpitalny()
{
    TQelClientDataSet& d = szpital_.dmRuchSzpitalny().DaneRuchuSzpitalnego;
    // The tests go in this order because a field can be read only from an open dataset with a
    // current row; a blank key counts as no stay.
    if (!d.Active() || d.IsEmpty() || Trim(d.FieldByName("POBYT").AsString()).empty())
        throw Error("Brak bieżącego pobytu szpitalnego");
    return {Trim(d.FieldByName("POBYT").AsString()), Data(d, "PRZ_DATA"), Data(d, "WYP_DATA")};
}

KontrolerSzpitalaEDM::PobytIzby KontrolerSzpitalaObiektu::BiezacyPobytIzby()
{
    TQelClientDataSet& p = szpital_.dmPobyty().Pobyty;
    if (!p.Active() || p.IsEmpty() || Trim(p.FieldByName("KLUCZ").AsString()).empty())
        throw Error("Brak bieżącego pobytu w Izbie Przyjęć");
    return {Trim(p.FieldByName("KLUCZ").AsString()), Data(p, "ZGL_DATA")};
}

KontrolerSzpitalaEDM::WierszeZdarzenia KontrolerSzpitalaObiektu::Wiersze()
{
    // These point at the hospital's live datasets, so they follow its cursor; whether a row is
    // current is left to the receiver to check.
    return {&szpital_.dmRuchSzpitalny().DaneRuchuSzpitalnego, &szpital_.dmRuchSzpitalny().RuchOddzialowy,
            &szpital_.dmPobyty().Pobyty};
}

TQelClientDataSet& KontrolerSzpitalaObiektu::OtworzWypisyOddzialu(const TQelOpenDataObject& filtr)
{
    // The ward search's calculation: the rows carry the main-book number and
    // the ward doctor the list shows.
    TdmRuchSzpitalny& ruch = szpital_.dmRuchSzpitalny();
    ruch.SzukanieOddzialowe();
    ruch.WykazRuchuOddzialowegoOtworz(filtr);
    return ruch.WykazRuchuOddzialowego;
}

void KontrolerSzpitalaObiektu::OtworzPobytOddzialu(TQelClientDataSet& wypisy)
{
    if (!wypisy.Active() || wypisy.IsEmpty())
        throw Error("Brak bieżącego pobytu szpitalnego");
    // The ward opening as the ward's doctor has it (not the nurse's view):
    // what was open closed first, the ward stay and its examination read.
    szpital_.OtwarciePobytuOddzialu(wypisy.FieldByName("PACJENT").AsInteger(), wypisy.FieldByName("POBYT").AsInteger(),
                                    wypisy.FieldByName("ZAKLAD").AsInteger(), wypisy.FieldByName("WIZYTA").AsInteger(),
                                    false);
}

std::string KontrolerSzpitalaObiektu::Epikryza()
{
    TdmHistoria* badanie = szpital_.dmBadanie();
    if (!badanie || !badanie->Historia.Active() || badanie->Historia.IsEmpty())
        return {};
    const TQelParamList dane(badanie->Historia.FieldByName("DANE").AsString());
    const ParamSection* epikryza = dane.FindSection("MEMDANE.EPIK");
    // A record without the section gives the same empty text as having no record.
    return epikryza ? epikryza->Text() : std::string();
}

void KontrolerSzpitalaObiektu::ZamknijWszystko() { szpital_.ZamknijWszystko(); }

std::unique_ptr<KontrolerSzpitalaEDM> KontrolerSzpitalaDla(TobjDaneWizyty* kontekst)
{
    // The controller keeps a reference to this object, so it must not outlive it.
    if (auto* s = dynamic_cast<TobjSzpitala*>(kontekst))
        return std::make_unique<KontrolerSzpitalaObiektu>(*s);
    return nullptr;
}

} // namespace qel::p1
