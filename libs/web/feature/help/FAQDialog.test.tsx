// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act, cleanup, render, screen } from '@testing-library/react';
import { events, setLocale, setStore } from '@quorvanta/util';
import { fakeBackEnd, installClient, json } from '@quorvanta/api/testing/fakeBackEnd';
import { createRootStore } from '@quorvanta/feature/store';
import { DialogHost } from '@quorvanta/design-system';
import { closeAllDialogs } from '@quorvanta/web-util';
import { openFAQDialog } from './FAQDialog';

const DOCUMENT = {
  content: 'Alles zum Konto.',
  children: [
    { path: 'code', data: { title: 'Mit Code anmelden', tags: ['anmelden'] }, content: 'Code' },
    { path: 'konto', data: { title: 'Konto anlegen', tags: ['registrieren'] }, content: 'Konto' },
  ],
};

const triggers: string[] = [];
let undo: () => void = () => undefined;

beforeEach(async () => {
  setStore(createRootStore());
  await setLocale('de');
  await installClient();
  triggers.length = 0;
  undo = events.on('survey', (payload) => void triggers.push((payload as { triggerId: string }).triggerId));
});
afterEach(() => {
  undo();
  cleanup();
});

describe('FAQ dialog', () => {
  it('shows the entries of the asked tags and fires the survey triggers on opening and closing', async () => {
    const requests = fakeBackEnd(() => json(200, DOCUMENT));
    render(<DialogHost />);
    await act(async () => openFAQDialog({ topic: 'login-faq', tags: ['registrieren'] }));
    await screen.findByRole('heading', { name: 'Konto anlegen' });
    expect(screen.queryByRole('heading', { name: 'Mit Code anmelden' })).toBeNull();
    const asked = requests.map((request) => new URL(request.url));
    expect(asked.map((url) => [url.origin + url.pathname, url.searchParams.get('lang')])).toEqual([
      ['https://api.quorvanta.de/content/login-faq.json', 'de'],
    ]);
    expect(triggers).toEqual(['faqScreenEnter']);

    await act(async () => closeAllDialogs());
    await act(async () => new Promise((resolve) => setTimeout(resolve, 1100)));
    expect(triggers).toEqual(['faqScreenEnter', 'faqScreenLeave']);
  });
});
