/*
 * Writes study orders for the ALTRS kind and reads the results back, with CP1250 as the encoding
 * named at installation. One callback builds PID, IN1, ORC, OBR and an NTE when there are remarks,
 * stopping with false at the first segment that cannot be opened. The patient's key and PESEL sit
 * in PID fields that CzytajVuvidir names again, so writer and reader must agree.
 */
#include "fVuvidirHL7.h"

#include "QelParamList.h"
#include "QelText.h"

namespace qel::hl7 {

TfrmVuvidirHL7::TfrmVuvidirHL7(KontekstHL7 kontekst) : WymianaBadanHL7(std::move(kontekst)) {}

void TfrmVuvidirHL7::InstalacjaHL7(const TQelParamList& twPACS, const std::string& id)
{
    WymianaHL7::InstalacjaHL7(
        twPACS, id,
        KodyWymianyHL7{"CP1250", twPACS.ReadAsString(id, "KodZewnetrzny", kVuvidirKodZewnetrzny),
                       twPACS.ReadAsString(id, "KodSystemu", kNazwaAplikacji),
                       twPACS.ReadAsString(id, "AplikacjaZewnetrzna", kVuvidirAplikacjaZewnetrzna), true});
}

bool TfrmVuvidirHL7::RejestracjaBadaniaVuvidir(const PacjentHL7& p, const ZlecenieBadaniaHL7& z)
{
    return ZapiszKomunikat("ORM", "O01", "ORM_O01", [&](TfrmHL7& hl7, std::string& blad) {
        if (!hl7.NowySegmentHL7("PID", blad))
            return false;
        const std::string pesel = Trim(p.pesel);
        // A patient without a PESEL gets eleven zeros, the length of a real number, so PID-2 is
        // not left empty.
        hl7.DoPolaHl7(2, 1, pesel.empty() ? std::string("00000000000") : IsoHL7(pesel));
        hl7.DoPolaHl7(3, 1, std::to_string(p.klucz));
        hl7.DoPolaHl7(5, 1, IsoHL7(p.imie));
        hl7.DoPolaHl7(5, 2, IsoHL7(p.nazwisko));
        hl7.DoPolaHl7(7, 1, TfrmHL7::DataHl7(p.dataUrodzenia, false));
        hl7.DoPolaHl7(8, 1, IsoHL7(PlecDoHL7(p.plec)));
        hl7.DoPolaHl7(11, 1, IsoHL7(p.AdrUlica));
        std::string dom = IsoHL7(Trim(p.AdrDom));
        // The flat is added only behind a house number: 5 and 2 give "5&2", while a flat alone
        // leaves the component empty.
        if (const std::string lokal = Trim(p.AdrLokal); !dom.empty() && !lokal.empty())
            dom += "&" + IsoHL7(lokal);
        hl7.DoPolaHl7(11, 2, dom);
        hl7.DoPolaHl7(11, 3, IsoHL7(p.AdrMiejscowosc));
        hl7.DoPolaHl7(11, 5, IsoHL7(p.AdrKodPocztowy));
        hl7.DoPolaHl7(13, 1, IsoHL7(p.AdrTelefon));
        if (!hl7.NowySegmentHL7("IN1", blad))
            return false;
        const std::string kasa = Trim(p.KasaChorych);
        // A blank KasaChorych is replaced by "99", so the segment is written for each patient.
        hl7.DoPolaHl7(3, 1, kasa.empty() ? std::string("99") : IsoHL7(kasa));
        if (!hl7.NowySegmentHL7("ORC", blad))
            return false;
        // Decides for both ORC-12 and OBR-16. Without this test an order with no doctor's symbol
        // would still carry the fixed "CN" in component 7 of both fields.
        const bool lekarz = !Trim(z.lek_symbol).empty();
        hl7.DoPolaHl7(1, 1, "NW");
        hl7.DoPolaHl7(2, 1, IsoHL7(z.dicom_nr));
        hl7.DoPolaHl7(7, 4, TfrmHL7::DataHl7(z.dataProc, true));
        hl7.DoPolaHl7(7, 6, "Rutynowy&RU");
        hl7.DoPolaHl7(7, 7, "CN");
        hl7.DoPolaHl7(9, 1, TfrmHL7::DataHl7(z.dataZlec, true));
        auto osoba = [&](int pole) {
            hl7.DoPolaHl7(pole, 1, IsoHL7(z.lek_symbol));
            hl7.DoPolaHl7(pole, 2, IsoHL7(z.lek_nazwisko));
            hl7.DoPolaHl7(pole, 3, IsoHL7(z.lek_imie));
            hl7.DoPolaHl7(pole, 7, "CN");
        };
        if (lekarz)
            osoba(12);
        hl7.DoPolaHl7(17, 1, IsoHL7(z.id_zak));
        hl7.DoPolaHl7(17, 2, IsoHL7(z.ZakladZlecajacy));
        if (!hl7.NowySegmentHL7("OBR", blad))
            return false;
        hl7.DoPolaHl7(1, 1, "1");
        hl7.DoPolaHl7(2, 1, IsoHL7(z.dicom_nr));
        hl7.DoPolaHl7(4, 1, IsoHL7(z.icd));
        hl7.DoPolaHl7(4, 2, IsoHL7(z.nazwaProc));
        hl7.DoPolaHl7(13, 1, IsoHL7(z.ICD10));
        hl7.DoPolaHl7(13, 2, IsoHL7(z.ICDOpis));
        if (lekarz)
            osoba(16);
        hl7.DoPolaHl7(24, 1, IsoHL7(FKodUrzadzenia));
        // IsoHL7 is handed over as the converter, so the text comes back ready for the field and
        // must not be converted again.
        if (const std::string nte = LinieNotatkiHL7(z.uwagi, IsoHL7); !nte.empty()) {
            if (!hl7.NowySegmentHL7("NTE", blad))
                return false;
            hl7.DoPolaHl7(3, 1, nte);
        }
        return true;
    });
}

void TfrmVuvidirHL7::CzytajVuvidir(WidokProcedurHL7* AdmHistoria)
{
    OdczytHL7 odczyt;
    // The reverse of Pixel's layout: here the order puts the patient's key in PID-3 and the PESEL
    // in PID-2.
    odczyt.pidPacjent = 3;
    odczyt.pidPesel = 2;
    odczyt.rodzaj = RodzajWynikuHL7::ZOpisem;
    odczyt.sekcjaLinku = "Vuvidir";
    odczyt.obxLink = 4;
    odczyt.obxNpwz = 1;
    odczyt.dokumenty = true;
    CzytajWyniki(AdmHistoria, odczyt);
}

WymianaNaZadanie& frmVuvidirHL7()
{
    // One holder for the whole run, made at the first call, so registering and the timed import
    // share it.
    static WymianaNaZadanie instancja([] { return std::make_unique<TfrmVuvidirHL7>(KontekstHL7{}); });
    return instancja;
}

TfrmVuvidirHL7* VuvidirHL7()
{
    // Relies on the factory above making a TfrmVuvidirHL7; a null pointer stays null.
    return static_cast<TfrmVuvidirHL7*>(frmVuvidirHL7().Wymiana());
}

} // namespace qel::hl7
