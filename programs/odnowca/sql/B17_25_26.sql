-- The visit part of the medical-history printout reads the measurements
-- taken during one visit.
CREATE INDEX POMIARY_PACJENTOW_WIZYTA ON POMIARY_PACJENTOW (POBYT, ZAKLAD, WIZYTA);
COMMIT;

UPDATE BAZA SET WERSJA = 17.26, ODSWIEZONO = CURRENT_TIMESTAMP;
COMMIT;
