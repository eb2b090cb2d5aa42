#pragma once

struct Program;

// The certification gate (NameForm.CheckCertificationExpiry) for CurrentEmployee:
// true when the employee may test. An expired certification is refused, asks the
// expired-certification password or passes, by CertExpiredAccess; one that expires
// within CertWarningDays is warned of at intervals of CertWarningInterval days,
// counted down in the employee's record and saved to NAMES.TXT. CurrentEmployee
// names the same employee on return, found again by ID and badge after a reload.
// A row that names no employee may not test.
bool CheckCertificationExpiry(Program& program);
