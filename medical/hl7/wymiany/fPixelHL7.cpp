#include "fPixelHL7.h"

#include "QelDates.h"
#include "QelParamList.h"
#include "QelText.h"

namespace qel::hl7 {

TfrmPixelHL7::TfrmPixelHL7(KontekstHL7 kontekst) : WymianaBadanHL7(std::move(kontekst)) {}

void TfrmPixelHL7::InstalacjaHL7(const TQelParamList& twPACS, const std::string& id)
{
    WymianaHL7::InstalacjaHL7(
        twPACS, id,
        KodyWymianyHL7{"utf-8", twPACS.ReadAsString(id, "KodZewnetrzny", kPixelKodZewnetrzny),
                       twPACS.ReadAsString(id, "KodSystemu", kNazwaAplikacji),
                       twPACS.ReadAsString(id, "AplikacjaZewnetrzna", kPixelAplikacjaZewnetrzna), true});
}

bool TfrmPixelHL7::RejestracjaBadaniaPixel(const PacjentHL7& p, const ZlecenieBadaniaHL7& z)
{
    return ZapiszKomunikat("ORM", "O01", "ORM_O01", [&](TfrmHL7& hl7, std::string& blad) {
        if (!hl7.NowySegmentHL7("PID", blad))
            return false;
        hl7.DoPolaHl7(2, 1, std::to_string(p.klucz));
        hl7.DoPolaHl7(4, 1, TekstHL7(p.pesel));
        hl7.DoPolaHl7(5, 1, TekstHL7(p.imie));
        hl7.DoPolaHl7(5, 2, TekstHL7(p.nazwisko));
        hl7.DoPolaHl7(7, 1, TfrmHL7::DataHl7(p.dataUrodzenia, false));
        hl7.DoPolaHl7(8, 1, TekstHL7(PlecDoHL7(p.plec)));
        std::string ulica = TekstHL7(Trim(p.AdrUlica));
        if (!ulica.empty()) {
            if (const std::string dom = Trim(p.AdrDom); !dom.empty())
                ulica += "&" + TekstHL7(dom);
            if (const std::string lokal = Trim(p.AdrLokal); !lokal.empty())
                ulica += "&" + TekstHL7(lokal);
        }
        hl7.DoPolaHl7(11, 1, ulica);
        hl7.DoPolaHl7(11, 3, TekstHL7(p.AdrMiejscowosc));
        hl7.DoPolaHl7(11, 5, TekstHL7(p.AdrKodPocztowy));
        hl7.DoPolaHl7(13, 1, TekstHL7(p.AdrTelefon));
        hl7.DoPolaHl7(28, 1, "PL");
        if (!hl7.NowySegmentHL7("ORC", blad))
            return false;
        hl7.DoPolaHl7(1, 1, "NW");
        hl7.DoPolaHl7(2, 1, TekstHL7(z.dicom_nr));
        hl7.DoPolaHl7(5, 1, "SC");
        hl7.DoPolaHl7(7, 4, TfrmHL7::DataHl7(z.dataProc, true));
        hl7.DoPolaHl7(7, 6, "R");
        hl7.DoPolaHl7(9, 1, TfrmHL7::DataHl7(z.dataZlec, true));
        hl7.DoPolaHl7(12, 1, TekstHL7(z.lek_id));
        hl7.DoPolaHl7(12, 2, TekstHL7(z.lek_nazwisko));
        hl7.DoPolaHl7(12, 3, TekstHL7(z.lek_imie));
        hl7.DoPolaHl7(12, 9, TekstHL7(z.lek_symbol));
        hl7.DoPolaHl7(17, 1, TekstHL7(z.id_zak));
        hl7.DoPolaHl7(17, 2, TekstHL7(z.ZakladZlecajacy));
        if (!hl7.NowySegmentHL7("OBR", blad))
            return false;
        hl7.DoPolaHl7(1, 1, "1");
        hl7.DoPolaHl7(2, 1, TekstHL7(z.dicom_nr));
        hl7.DoPolaHl7(4, 1, TekstHL7(z.icd));
        hl7.DoPolaHl7(4, 2, TekstHL7(z.nazwaProc));
        hl7.DoPolaHl7(13, 1, TekstHL7(z.ICD10));
        hl7.DoPolaHl7(13, 2, TekstHL7(z.ICDOpis));
        hl7.DoPolaHl7(16, 1, TekstHL7(z.lek_id));
        hl7.DoPolaHl7(16, 2, TekstHL7(z.lek_nazwisko));
        hl7.DoPolaHl7(16, 3, TekstHL7(z.lek_imie));
        hl7.DoPolaHl7(16, 9, TekstHL7(z.lek_symbol));
        hl7.DoPolaHl7(24, 1, TekstHL7(FKodUrzadzenia));
        if (const std::string nte = LinieNotatkiHL7(z.uwagi, TekstHL7); !nte.empty()) {
            if (!hl7.NowySegmentHL7("NTE", blad))
                return false;
            hl7.DoPolaHl7(3, 1, nte);
        }
        return true;
    });
}

void TfrmPixelHL7::CzytajPixel(WidokProcedurHL7* AdmHistoria)
{
    const std::string format = FormatDatyCzasu();
    const std::unique_ptr<BadaniaBazyHL7> baza = Baza();
    WynikHL7 wynik;
    Czytaj(
        AdmHistoria,
        [&](TfrmHL7& hl7, DaneKomunikatuHL7& dane) {
            wynik = WynikHL7{};
            const Er7Separators& sep = hl7.Komunikat().Separators();
            auto tekst = [&](int pole, int komponent) {
                return Er7Unescape(ZUtf8HL7(hl7.WartoscPolaHL7(pole, komponent)), sep);
            };
            std::string blad;
            while (hl7.NastepnySegment(blad)) {
                const std::string segment = hl7.NazwaSegmentuHL7();
                if (segment == "PID") {
                    dane.pacjent = hl7.WartoscPolaHL7(2, 1);
                    dane.pesel = tekst(4, 1);
                } else if (segment == "ORC") {
                    dane.badanie = hl7.WartoscPolaHL7(2, 1);
                    dane.status = Trim(hl7.WartoscPolaHL7(5, 1));
                } else if (segment == "OBX") {
                    wynik.saOBX = true;
                    wynik.opis = OpisWynikuHL7(tekst(3, 1), hl7.WartoscDatyHL7(14, 1), format, {tekst(5, 1)},
                                               tekst(16, 2) + " " + tekst(16, 3) + ", NPWZ " + tekst(16, 9));
                    wynik.link = ZUtf8HL7(hl7.WartoscPolaHL7(6, 1));
                }
            }
            if (dane.status.empty())
                dane.status = "CM";
            dane.opis = wynik.opis;
            dane.link = wynik.link;
        },
        [&](const DaneKomunikatuHL7& dane, std::int64_t pacjent, std::int64_t badanie, WidokBadanHL7* widok) {
            wynik.status = dane.status;
            return ZastosujStatusHL7(RodzajWynikuHL7::ZOpisem, "Pixel", wynik, pacjent, badanie,
                                     widok ? AdmHistoria : nullptr, *baza);
        });
}

WymianaNaZadanie& frmPixelHL7()
{
    static WymianaNaZadanie instancja([] { return std::make_unique<TfrmPixelHL7>(KontekstHL7{}); });
    return instancja;
}

TfrmPixelHL7* PixelHL7()
{
    return static_cast<TfrmPixelHL7*>(frmPixelHL7().Wymiana());
}

} // namespace qel::hl7
