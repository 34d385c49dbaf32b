import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { useBrowser } from '../harness/browser';
import { seriousAccessibilityViolations } from '../harness/axe';
import { storeSession } from '../harness/session';
import {
  accountRow,
  mailedLinkPath,
  passwordSignInStatus,
  refreshStatus,
  registeredAccount,
  signInElsewhere,
  type TestAccount,
} from '../harness/accounts';

const PASSWORD = 'erstes-Passwort-1';

async function signInWithPassword(page: Page, account: TestAccount) {
  await page.goto('/anmelden');
  await page.getByLabel('E-Mail-Adresse').fill(account.email);
  await page.getByRole('button', { name: 'Weiter' }).click();
  await page.getByLabel('Passwort', { exact: true }).fill(account.password);
  await page.getByRole('button', { name: 'Anmelden' }).click();
  await page.waitForURL((url) => url.pathname === '/');
}

/** Opens a profile screen signed in: with the password through the sign-in screen, else with a stored session. */
async function openProfile(page: Page, account: TestAccount, route = '/profil') {
  if (account.password) await signInWithPassword(page, account);
  else await storeSession(page, account.session);
  await page.goto(route);
  await page.getByRole('heading', { name: 'Profil', level: 1 }).waitFor();
}

const screenTitle = (page: Page, name: string) => page.getByRole('heading', { name, level: 2 }).waitFor();

async function signedOut(page: Page) {
  await page.waitForURL((url) => url.pathname === '/willkommen');
  expect(await page.evaluate(() => window.localStorage.getItem('userId'))).toBeNull();
}

describe('profile menu', () => {
  const { newPage } = useBrowser();

  it.each([
    ['with password', PASSWORD, '/profil/email', '/profil/passwort', '/profil/account-loeschen', 'Passwort ändern'],
    [
      'code-only',
      '',
      '/profil/email-setzen',
      '/profil/passwort-setzen',
      '/profil/account-loeschen-erfolgreich',
      'Passwort festlegen',
    ],
  ])('of an account %s leads to the screens of its kind', async (_kind, password, email, pw, deletion, pwLabel) => {
    const account = await registeredAccount({ password });
    const page = await newPage();
    await openProfile(page, account);
    // A wide window shows the menu beside the first screen.
    await page.waitForURL((url) => url.pathname === '/profil/name');
    const menu = page.getByRole('navigation', { name: 'Profilmenü' });
    expect(await menu.getByRole('link', { name: 'E-Mail-Adresse' }).getAttribute('href')).toBe(email);
    expect(await menu.getByRole('link', { name: pwLabel }).getAttribute('href')).toBe(pw);
    expect(await menu.getByRole('link', { name: 'Account löschen' }).getAttribute('href')).toBe(deletion);
    await menu.getByText('Version 3.2.2').waitFor();
    // The screen of the other kind, opened directly (a deep link does that), gives way to the fitting one.
    await page.goto('/profil/email');
    await page.waitForURL((url) => url.pathname === email);
  });

  it('is a page of its own on a narrow window, and each screen leads back to it', async () => {
    const account = await registeredAccount();
    const page = await newPage();
    await page.setViewportSize({ width: 400, height: 800 });
    await openProfile(page, account);
    await page.getByRole('link', { name: 'Geräte' }).click();
    await page.waitForURL((url) => url.pathname === '/profil/geraete');
    await page.getByRole('link', { name: 'Zurück zum Menü' }).click();
    await page.waitForURL((url) => url.pathname === '/profil');
    await page.getByRole('navigation', { name: 'Profilmenü' }).waitFor();
  });

  it('signs out after the confirmation', async () => {
    const account = await registeredAccount({ password: PASSWORD });
    const page = await newPage();
    await openProfile(page, account);
    await page.getByRole('button', { name: 'Abmelden' }).click();
    await page.getByRole('button', { name: 'Ja, abmelden' }).click();
    await signedOut(page);
  });

  it('warns an account whose address is not confirmed before it signs out', async () => {
    const account = await registeredAccount({ state: 'pending' });
    const page = await newPage();
    await openProfile(page, account);
    await page.getByRole('button', { name: 'Abmelden' }).click();
    await page.getByText('Deine E-Mail-Adresse ist noch nicht bestätigt').waitFor();
    await page.getByRole('button', { name: 'Abbrechen' }).click();
    expect(new URL(page.url()).pathname).toBe('/profil/name');
  });

  it('has no serious accessibility violations on any screen', async () => {
    const account = await registeredAccount({ password: PASSWORD });
    const page = await newPage();
    await openProfile(page, account);
    for (const route of [
      '/profil/name',
      '/profil/email',
      '/profil/passwort',
      '/profil/geraete',
      '/profil/benachrichtungen',
      '/profil/sprache',
      '/profil/account-loeschen',
    ]) {
      await page.getByRole('navigation', { name: 'Profilmenü' }).locator(`a[href="${route}"]`).click();
      await page.waitForURL((url) => url.pathname === route);
      await page.getByRole('heading', { level: 2 }).last().waitFor();
      expect(await seriousAccessibilityViolations(page), route).toEqual([]);
    }
  });
});

describe('account settings', () => {
  const { newPage } = useBrowser();

  it('changes the name; a name the back end refuses keeps what was typed and says why', async () => {
    const account = await registeredAccount();
    const page = await newPage();
    await openProfile(page, account, '/profil/name');
    await page.getByLabel('Vorname').fill('Ada');
    await page.getByLabel('Nachname').fill('Lovelace');
    await page.getByRole('button', { name: 'Speichern' }).click();
    await page.getByText('Änderungen gespeichert').waitFor();
    await page.reload();
    expect(await page.getByLabel('Vorname').inputValue()).toBe('Ada');

    const tooLong = 'A'.repeat(101);
    await page.getByLabel('Nachname').fill(tooLong);
    await page.getByRole('button', { name: 'Speichern' }).click();
    await page.getByRole('alert').filter({ hasText: 'Name' }).waitFor();
    expect(await page.getByLabel('Nachname').inputValue()).toBe(tooLong);
    expect(await page.getByText('Änderungen gespeichert').count()).toBe(0);
  });

  it('changes the address of an account with password once the mailed link is opened', async () => {
    const account = await registeredAccount({ password: PASSWORD });
    const newAddress = `neu-${account.email}`;
    const page = await newPage();
    await openProfile(page, account, '/profil/email');
    await page.getByLabel('Neue E-Mail-Adresse').fill(newAddress);
    await page.getByLabel('Passwort').fill('falsch-falsch');
    await page.getByRole('button', { name: 'E-Mail-Adresse ändern' }).click();
    await page.getByText('Das eingegebene Passwort ist falsch').waitFor();
    expect(new URL(page.url()).pathname).toBe('/profil/email');

    const sent = Date.now();
    await page.getByLabel('Passwort').fill(PASSWORD);
    await page.getByRole('button', { name: 'E-Mail-Adresse ändern' }).click();
    await page.getByText(`Wartet auf Bestätigung: ${newAddress}`).waitFor();
    expect(accountRow(account.id)?.email).toBe(account.email);

    await page.goto(await mailedLinkPath(newAddress, sent, '/email/confirm/'));
    await page.getByText('Vielen Dank! Deine E-Mail-Adresse ist jetzt bestätigt.').waitFor();
    expect(accountRow(account.id)?.email).toBe(newAddress);
  });

  it('replaces the address of an account not yet confirmed and mails the activation there', async () => {
    const account = await registeredAccount({ state: 'pending' });
    const newAddress = `korrigiert-${account.email}`;
    const page = await newPage();
    await openProfile(page, account, '/profil/email');
    const sent = Date.now();
    await page.getByLabel('Neue E-Mail-Adresse').fill(newAddress);
    await page.getByRole('button', { name: 'Adresse ändern und Aktivierungsmail senden' }).click();
    await page.getByText('Neue Aktivierungsmail versandt').waitFor();
    expect(accountRow(account.id)).toMatchObject({ email: newAddress, state: 'pending' });
    await page.goto(await mailedLinkPath(newAddress, sent, '/email/confirm/'));
    await page.getByText('Vielen Dank! Deine E-Mail-Adresse ist jetzt bestätigt.').waitFor();
    expect(accountRow(account.id)?.state).toBe('active');
  });

  it('changes the password; the same password twice sends nothing', async () => {
    const account = await registeredAccount({ password: PASSWORD });
    const page = await newPage();
    await openProfile(page, account, '/profil/passwort');
    const fill = async (old: string, next: string) => {
      await page.getByLabel('Altes Passwort').fill(old);
      await page.getByLabel('Neues Passwort', { exact: true }).fill(next);
      await page.getByLabel('Neues Passwort wiederholen').fill(next);
      await page.getByRole('button', { name: 'Passwort ändern' }).click();
    };
    await fill(PASSWORD, PASSWORD);
    await page.getByText('Altes und neues Passwort müssen sich unterscheiden').waitFor();
    await fill('nicht-das-alte', 'zweites-Passwort-2');
    await page.getByText('Dein altes Passwort ist nicht korrekt').waitFor();
    expect(new URL(page.url()).pathname).toBe('/profil/passwort');
    await fill(PASSWORD, 'zweites-Passwort-2');
    await page.getByText('Passwort geändert').waitFor();
    expect(await page.getByLabel('Altes Passwort').inputValue()).toBe('');
    expect(await passwordSignInStatus(account.email, 'zweites-Passwort-2')).toBe(200);
    expect(await passwordSignInStatus(account.email, PASSWORD)).not.toBe(200);
  });

  it('switches the language of the screens and of the account', async () => {
    const account = await registeredAccount();
    const page = await newPage();
    await openProfile(page, account, '/profil/sprache');
    await page.getByRole('radio', { name: 'Englisch' }).check();
    await page.getByRole('heading', { name: 'Profile', level: 1 }).waitFor();
    await page.getByRole('navigation', { name: 'Profile menu' }).waitFor();
    await expect.poll(() => accountRow(account.id)?.language).toBe('en');
  });

  it('saves each e-mail preference', async () => {
    const account = await registeredAccount();
    const page = await newPage();
    await openProfile(page, account, '/profil/benachrichtungen');
    const news = page.getByRole('switch', { name: /Neuigkeiten/ });
    expect(await news.isChecked()).toBe(false);
    await news.click();
    await expect.poll(() => accountRow(account.id)?.newsEmails).toBe(true);
    await page.reload();
    expect(await page.getByRole('switch', { name: /Neuigkeiten/ }).isChecked()).toBe(true);
    expect(await page.getByRole('switch', { name: /Steuertipps/ }).isChecked()).toBe(false);
  });

  it('signs out another device: its session ends', async () => {
    const account = await registeredAccount({ password: PASSWORD });
    const otherRefresh = await signInElsewhere(account, { id: 'e2e-phone', name: 'Testtelefon', type: 'phone' });
    const page = await newPage();
    await openProfile(page, account, '/profil/geraete');
    await page.getByText('Testtelefon').waitFor();
    await page.getByRole('button', { name: 'Testtelefon abmelden' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Abmelden' }).click();
    await page.getByText('Du bist auf keinem anderen Gerät angemeldet.').waitFor();
    expect(await refreshStatus(otherRefresh)).not.toBe(200);
    // This device is still signed in.
    await page.reload();
    await screenTitle(page, 'Geräte');
  });

  it('deletes an account with password: the session ends and signing in fails', async () => {
    const account = await registeredAccount({ password: PASSWORD });
    const page = await newPage();
    await openProfile(page, account, '/profil/account-loeschen');
    await page.getByLabel('Passwort').fill('falsch-falsch');
    await page.getByRole('button', { name: 'Account endgültig löschen' }).click();
    await page.getByText('Das Passwort ist nicht korrekt.').waitFor();
    expect(accountRow(account.id)).toBeDefined();
    await page.getByLabel('Passwort').fill(PASSWORD);
    await page.getByRole('button', { name: 'Account endgültig löschen' }).click();
    await signedOut(page);
    expect(accountRow(account.id)).toBeUndefined();
    expect(await passwordSignInStatus(account.email, PASSWORD)).not.toBe(200);
  });
});

describe('mailed links of the profile', () => {
  const { newPage } = useBrowser();

  it('sets a first password for a code-only account', async () => {
    const account = await registeredAccount();
    const page = await newPage();
    await openProfile(page, account, '/profil/passwort-setzen');
    const sent = Date.now();
    await page.getByRole('button', { name: 'Link senden' }).click();
    await page.getByText(`Öffne den Link in der E-Mail an ${account.email}`).waitFor();

    const link = await mailedLinkPath(account.email, sent, '/password/confirm/');
    expect(link).toContain('set=true');
    await page.goto(link);
    await page.getByLabel('Neues Passwort').fill('mein-Passwort-1');
    await page.getByLabel('Passwort wiederholen').fill('anders');
    await page.getByRole('button', { name: 'Passwort speichern' }).click();
    await page.getByText('Wiederholung stimmt nicht überein').waitFor();
    await page.getByLabel('Passwort wiederholen').fill('mein-Passwort-1');
    await page.getByRole('button', { name: 'Passwort speichern' }).click();
    await page.getByText('Dein Passwort ist festgelegt.').waitFor();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    expect(await passwordSignInStatus(account.email, 'mein-Passwort-1')).toBe(200);
  });

  it('removes the password: the account signs in with codes from then on', async () => {
    const account = await registeredAccount({ password: PASSWORD });
    const page = await newPage();
    await openProfile(page, account, '/profil/passwort');
    const sent = Date.now();
    await page.getByRole('button', { name: 'Mit Code per E-Mail anmelden' }).click();
    await page.getByRole('button', { name: 'Link zum Entfernen senden' }).click();
    await page.getByText('Bestätigungslink versendet').waitFor();

    await page.goto(await mailedLinkPath(account.email, sent, '/password/delete/confirm/'));
    await page.getByText('Passwortlose Anmeldung aktiviert').waitFor();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    expect(accountRow(account.id)?.hasPassword).toBe(false);
    await page.getByRole('button', { name: 'Zurück' }).click();
    await page.waitForURL((url) => url.pathname === '/');
  });

  it('changes the address of a code-only account through the old and then the new address', async () => {
    const account = await registeredAccount();
    const newAddress = `neu-${account.email}`;
    const page = await newPage();
    await openProfile(page, account, '/profil/email-setzen');
    const sent = Date.now();
    await page.getByRole('button', { name: 'Bestätigungslink senden' }).click();
    await page.getByText(`Öffne den Link in der E-Mail an ${account.email}`).waitFor();

    await page.goto(await mailedLinkPath(account.email, sent, '/email/change/confirm/'));
    await page.getByText(`Bisherige Adresse: ${account.email}`).waitFor();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    const named = Date.now();
    await page.getByLabel('Neue E-Mail-Adresse').fill(newAddress);
    await page.getByRole('button', { name: 'Weiter' }).click();
    await page.getByText(`Öffne den Link in der E-Mail an ${newAddress}`).waitFor();
    expect(accountRow(account.id)?.email).toBe(account.email);

    await page.goto(await mailedLinkPath(newAddress, named, '/email/confirm/'));
    await page.getByText('Vielen Dank! Deine E-Mail-Adresse ist jetzt bestätigt.').waitFor();
    expect(accountRow(account.id)?.email).toBe(newAddress);
  });

  it('an expired or used e-mail change link says so and changes nothing', async () => {
    const page = await newPage();
    await page.goto('/email/change/confirm/de?code=unbekannt');
    await page.getByLabel('Neue E-Mail-Adresse').fill('egal@quorvanta.test');
    await page.getByRole('button', { name: 'Weiter' }).click();
    await page.getByText('Der Link ist nicht gültig oder wurde schon benutzt.').waitFor();
  });

  it('deletes a code-only account through the mailed link: the session ends and signing in fails', async () => {
    const account = await registeredAccount();
    const page = await newPage();
    await openProfile(page, account, '/profil/account-loeschen-erfolgreich');
    const sent = Date.now();
    await page.getByRole('button', { name: 'Bestätigungslink senden' }).click();
    await page.getByText(`Öffne den Link in der E-Mail an ${account.email}`).waitFor();

    await page.goto(await mailedLinkPath(account.email, sent, '/account/delete/confirm/'));
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.getByRole('button', { name: 'Account löschen' }).click();
    await page.getByText('Account gelöscht').waitFor();
    expect(accountRow(account.id)).toBeUndefined();
    await expect.poll(() => page.evaluate(() => window.localStorage.getItem('userId'))).toBeNull();
    expect(await refreshStatus(account.session.refreshToken)).not.toBe(200);
    await page.getByRole('button', { name: 'Zur Startseite' }).click();
    await page.waitForURL((url) => url.pathname === '/willkommen');
  });
});
