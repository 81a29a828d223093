-- The first-visit check of the visit lists looks for the patient's earlier
-- visits in the same unit: an index on patient and unit finds them without
-- reading the patient's visits in every other unit.
CREATE INDEX RUCHPRZYCHODNI_PACJENT_ZAKLAD ON RUCHPRZYCHODNI (PACJENT, ZAKLAD, PRZ_DATA);
COMMIT;

EXECUTE PROCEDURE NADAJ_UPRAWNIENIA_PROGRAMOM;

UPDATE BAZA SET WERSJA = 17.30, ODSWIEZONO = CURRENT_TIMESTAMP;
COMMIT;
