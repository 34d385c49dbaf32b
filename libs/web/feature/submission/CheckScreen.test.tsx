// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { API_URL, fakeBackEnd, installClient, json, type RecordedRequest } from '@quorvanta/api/testing/fakeBackEnd';
import type { HttpResponse } from '@quorvanta/util';
import {
  consoleLoggingProvider,
  createWebStorage,
  setLocale,
  setLoggingProvider,
  setStorage,
  setStore,
} from '@quorvanta/util';
import { createRootStore } from '@quorvanta/feature/store';
import { fetchYearsSucceeded, type Year } from '@quorvanta/feature/years';
import { year as yearRecord, task } from '@quorvanta/feature/years/testing/fixtures';
import { DialogHost } from '@quorvanta/design-system';
import { NavigationProvider, type Navigation } from '@quorvanta/web-hooks';
import { stubMotionPreference } from '@quorvanta/web-feature/mascot/testing';
import { CheckScreen } from './CheckScreen';
import { FlowDoneScreen } from './FlowDoneScreen';

const tokens = { accessToken: 'a1', refreshToken: 'r1', userId: 'u1' };
const hint = {
  title: 'Mehr Pendeltage als Arbeitstage',
  description: 'Pendeltage und Homeoffice-Tage zusammen übersteigen die Arbeitstage.',
  references: [
    { title: 'Arbeitsweg', id: 't1' },
    { title: 'Gelöschte Aufgabe', id: 'gone' },
  ],
};

const readyYear = (ready: boolean): Year =>
  yearRecord('y1', { metadata: { readyForSubmission: ready }, tasks: [task('t1', { title: 'Arbeitsweg' })] });

let store: ReturnType<typeof createRootStore>;

/** Serves the year, validate, the PDF and the quick check; `validate` may hold or fail the preview. */
function backEnd(year: Year, validate: () => HttpResponse | Promise<HttpResponse>) {
  return fakeBackEnd((request: RecordedRequest) => {
    if (request.path.startsWith('v2/years/y1/submissions/validate')) return validate();
    if (request.path.startsWith('pdf/s1')) return json(200, { data: 'JVBERi0=', filename: 'a.pdf' });
    if (request.path.startsWith('v2/years/y1/plausibilitycheck')) return json(200, { hints: [hint], tips: [] });
    if (request.path.startsWith('v2/years/y1')) return json(200, { year });
    return json(404, {});
  });
}
const validated = () => json(200, { submitId: 's1', pdfDownloadUrl: `${API_URL}/pdf/s1` });

beforeEach(async () => {
  stubMotionPreference();
  setStorage(createWebStorage(() => window.localStorage));
  await setLocale('de');
  // Failures the screens log on purpose stay out of the test output.
  setLoggingProvider({ ...consoleLoggingProvider, logException: () => undefined });
  await installClient({ tokens });
  store = createRootStore({ preloadedState: { user: { user: { id: 'u1', state: 'active' } } } as never });
  setStore(store);
  store.dispatch({ type: 'QV/SET_FEATURE_FLAGS', payload: { plausibilityCheck: true } });
  store.dispatch({ type: 'QV/CHANGE_PLAUSIBILITYCHECK', payload: { delayResult: false } });
});
afterEach(() => {
  cleanup();
  setLoggingProvider(consoleLoggingProvider);
});

function mount(element: React.ReactElement, pattern: string) {
  const navigation: Navigation = {
    pathname: '',
    search: '',
    pattern,
    params: { yearId: '2024' },
    push: vi.fn(),
    replace: vi.fn(),
  };
  render(
    <NavigationProvider value={navigation}>
      {element}
      <DialogHost />
    </NavigationProvider>,
  );
  return navigation;
}

async function withYear(year: Year) {
  await act(async () => void store.dispatch(fetchYearsSucceeded({ years: [year], activeYearId: 'y1' })));
}

describe('the flow keeps out a year that is not complete', () => {
  it.each([
    ['the review', <CheckScreen key="c" />, '/jahr/[yearId]/ueberpruefen'],
    ['the flow-done screen', <FlowDoneScreen key="f" />, '/jahr/[yearId]/abschluss'],
  ])('%s sends the user back to the year and makes no preview', async (_, element, pattern) => {
    const requests = backEnd(readyYear(false), validated);
    await withYear(readyYear(false));
    const navigation = mount(element, pattern);
    await vi.waitFor(() => expect(navigation.replace).toHaveBeenCalledWith('/jahr/2024'));
    expect(requests.some((r) => r.path.includes('validate'))).toBe(false);
  });
});

describe('the review', () => {
  it('carries out "Weiter" pressed during the preview once the preview arrived', async () => {
    let release: (() => void) | undefined;
    const requests = backEnd(readyYear(true), () => new Promise((resolve) => (release = () => resolve(validated()))));
    await withYear(readyYear(true));
    const navigation = mount(<CheckScreen />, '/jahr/[yearId]/ueberpruefen');
    const next = await screen.findByRole('button', { name: 'Weiter' });
    await vi.waitFor(() => expect(store.getState().submission.pending).toEqual({}));
    fireEvent.click(next);
    expect(screen.getByRole('button', { name: 'Manuell überprüfen' })).toHaveProperty('disabled', true);
    expect(navigation.push).not.toHaveBeenCalled();
    await vi.waitFor(() => expect(requests.some((r) => r.path.includes('validate'))).toBe(true));
    await act(async () => release?.());
    await vi.waitFor(() => expect(navigation.push).toHaveBeenCalledWith('/jahr/2024'));
    expect(store.getState().submission.pending).toEqual({ y1: 's1' });
  });

  it('shows a hint whose reference opens the task, and a reference without a task as inactive', async () => {
    backEnd(readyYear(true), validated);
    await withYear(readyYear(true));
    const navigation = mount(<CheckScreen />, '/jahr/[yearId]/ueberpruefen');
    fireEvent.click(await screen.findByRole('button', { name: /1 Hinweis gefunden/ }));
    fireEvent.click(await screen.findByRole('button', { name: /Mehr Pendeltage als Arbeitstage/ }));
    expect(await screen.findByText(hint.description)).toBeTruthy();
    expect(screen.queryByRole('button', { name: /Gelöschte Aufgabe/ })).toBeNull();
    expect(screen.getByText('Gelöschte Aufgabe')).toBeTruthy();
    const taskRow = screen.getByRole('button', { name: /Arbeitsweg/ });
    expect(taskRow.querySelector('.qv-sticker')?.textContent).toBe('A');
    fireEvent.click(taskRow);
    expect(navigation.replace).toHaveBeenCalledWith('/jahr/2024/abschnitt/t1');
  });

  it.each([
    [
      'a time-out or lost connection',
      () => Promise.reject(new TypeError('fetch failed')),
      'Probleme mit der Verbindung',
    ],
    ['a refusal', () => json(409, { message: 'Offene Aufgaben' }), 'unerwarteter Fehler'],
  ])('after %s shows the failure and a retry, and does not move on', async (_, failing, text) => {
    let validate: () => HttpResponse | Promise<HttpResponse> = failing;
    backEnd(readyYear(true), () => validate());
    await withYear(readyYear(true));
    const navigation = mount(<CheckScreen />, '/jahr/[yearId]/ueberpruefen');
    expect(await screen.findByText(new RegExp(text))).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Weiter' })?.hasAttribute('disabled') ?? true).toBe(true);
    expect(navigation.push).not.toHaveBeenCalled();
    expect(store.getState().submission.pending).toEqual({});

    validate = validated;
    fireEvent.click(screen.getByRole('button', { name: 'Erneut versuchen' }));
    await vi.waitFor(() => expect(store.getState().submission.pending).toEqual({ y1: 's1' }));
    expect(screen.getByRole('button', { name: 'Weiter' }).hasAttribute('disabled')).toBe(false);
  });
});
