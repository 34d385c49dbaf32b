import { afterAll, afterEach, describe, expect, it } from 'vitest';
import { events } from '@quorvanta/util';
import { displayError, handle } from './handle';
import { BadRequestError, IncompleteApiUrlError, NetworkError, ServiceUnavailableError } from './errors';

const errors = { 400: 'Bitte prüfe deine Eingabe.', 404: 'Nicht gefunden.', 408: 'Keine Verbindung.' };
const DEFAULT = 'Etwas ist schiefgelaufen.';

describe('handle', () => {
  it('reports success with the success text', async () => {
    expect(await handle(Promise.resolve({}), errors, DEFAULT, 'Gespeichert.')).toEqual({
      success: true,
      message: 'Gespeichert.',
    });
  });

  it.each([
    ['an error class with an entry', new BadRequestError('vom Server'), errors[400]],
    ['a bare number with an entry', 404, errors[404]],
    ['a NetworkError by its code', new NetworkError(), errors[408]],
    ['an error class without an entry: its own message', new ServiceUnavailableError('Wartung'), 'Wartung'],
    ['a bare number without an entry', 500, DEFAULT],
    ['an error that is no HttpError', new IncompleteApiUrlError('User Id missing'), DEFAULT],
    ['anything else', 'boom', DEFAULT],
  ])('translates %s', async (_case, failure, message) => {
    expect(await handle(Promise.reject(failure), errors, DEFAULT)).toEqual({ success: false, code: failure, message });
  });
});

describe('displayError', () => {
  const seen: [string, unknown][] = [];
  const subscriptions = [
    events.on('fail.open', (e) => void seen.push(['fail.open', e])),
    events.on('failUnavailableService.open', (e) => void seen.push(['failUnavailableService.open', e])),
    events.on('fail.close', () => void seen.push(['fail.close', undefined])),
  ];
  afterEach(() => {
    seen.length = 0;
  });
  afterAll(() => subscriptions.forEach((off) => off()));

  it("opens the unavailable-service screen with the back end's message", () => {
    const close = displayError(new ServiceUnavailableError('Wartungsarbeiten bis 14 Uhr'), { subject: 'x' });
    close();
    expect(seen).toEqual([
      ['failUnavailableService.open', { description: 'Wartungsarbeiten bis 14 Uhr' }],
      ['fail.close', undefined],
    ]);
  });

  it('opens the failure dialog with the given properties for any other error', () => {
    displayError(404, { subject: 'Profil' });
    expect(seen).toEqual([['fail.open', { subject: 'Profil' }]]);
  });
});
