// @vitest-environment jsdom
// The form dialog against a scripted back end: the server check's errors block, its warnings need a
// confirmed second submit; the payslip card fills the form or shows the failure by its code.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { fakeBackEnd, installClient, json, type RecordedRequest } from '@quorvanta/api/testing/fakeBackEnd';
import type { BotRequest } from '@quorvanta/feature/chat';
import { createRootStore } from '@quorvanta/feature/store';
import { yearsActions } from '@quorvanta/feature/years';
import { buildTranslation, setLanguageProvider, setLocale, setStore } from '@quorvanta/util';
import { FormAnswer } from './FormAnswer';
import { PayslipUpload, recognisedValues } from './PayslipUpload';
import { payslipErrorTexts } from './payslipErrors';

type Reply = (request: RecordedRequest) => ReturnType<typeof json>;
type OtherReply = (request: RecordedRequest) => ReturnType<typeof json> | undefined;

const form: BotRequest = {
  type: 'form',
  checkType: 'form',
  formHeader: 'Lohnsteuerbescheinigung 2024',
  formTitle: 'Werte deiner Bescheinigung',
  lines: [
    { id: 'line3', prefix: '3', title: 'Bruttoarbeitslohn' },
    { id: 'line4', prefix: '4', title: 'Lohnsteuer' },
    { id: 'line22', prefix: '22', title: 'Rente', subLines: [{ id: 'line22a', prefix: 'a)', title: 'Arbeitgeber' }] },
  ],
};

let sent: unknown[];
let checks: unknown[];

async function openForm(request: BotRequest, check: Reply, other: OtherReply = () => undefined) {
  await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } });
  const translation = buildTranslation('de');
  setLanguageProvider({ getTranslations: () => translation.botLibrary, getLanguage: () => 'de' });
  sent = [];
  checks = [];
  fakeBackEnd((r) => {
    if (r.path.startsWith('check')) {
      checks.push(JSON.parse(String(r.body)).value);
      return check(r);
    }
    const answer = other(r);
    if (answer) return answer;
    if (r.method === 'POST') sent.push(JSON.parse(String(r.body)).message.response.value);
    const messages = [{ id: 'q', timestamp: '', role: 'bot', message: { type: 'text', text: '?' }, request }];
    return json(200, { messages: r.method === 'GET' ? messages : [], refund: 0, progress: 0 });
  });
  const store = createRootStore();
  setStore(store);
  store.dispatch(yearsActions.updateTaskContext({ yearId: 'y1', taskId: 't1' }));
  await store.dispatch(yearsActions.fetchTaskMessages({ yearId: 'y1', taskId: 't1' }));
  return { ...request, messageId: 'q' };
}

const formCheck = (errors: Record<string, string>, warnings: Record<string, string>) => () =>
  json(200, { result: !Object.keys(errors).length, form: { errors, warnings } });

async function type(label: string, value: string) {
  await act(async () => void fireEvent.change(screen.getByLabelText(new RegExp(label)), { target: { value } }));
}
const click = (name: RegExp) => act(async () => void fireEvent.click(screen.getByRole('button', { name })));

beforeEach(() => {
  setLocale('de');
  Element.prototype.scrollIntoView = vi.fn();
});
afterEach(cleanup);

describe('form dialog', () => {
  it('lists the flattened lines and sends the formatted amounts when the check finds nothing', async () => {
    render(<FormAnswer request={await openForm(form, formCheck({}, {}))} />);
    await click(/Werte eingeben/);
    expect(screen.getByText('Rente').closest('.qv-form__line')?.className).toContain('multi');
    expect(screen.queryByLabelText(/Rente/)).toBeNull();
    await type('Bruttoarbeitslohn', '45678,9');
    await type('Arbeitgeber', '4247,64');
    await click(/Übernehmen/);
    await expect.poll(() => sent, { timeout: 3000 }).toEqual([{ line3: 45678.9, line22a: 4247.64 }]);
    expect(checks.at(-1)).toEqual({ line3: 45678.9, line22a: 4247.64 });
  });

  it('blocks on errors and names them at their line', async () => {
    render(<FormAnswer request={await openForm(form, formCheck({ line4: 'Zu hoch.' }, {}))} />);
    await click(/Werte eingeben/);
    await type('Lohnsteuer$', '100');
    await click(/Übernehmen/);
    await screen.findByText('1 Fehler gefunden');
    expect(screen.getByText('Zu hoch.')).toBeTruthy();
    expect(screen.getByLabelText(/Lohnsteuer$/).getAttribute('aria-invalid')).toBe('true');
    await click(/Fehler beheben/);
    expect(sent).toEqual([]);
  });

  it('sends a form with warnings only on the second, confirmed submit', async () => {
    render(<FormAnswer request={await openForm(form, formCheck({}, { line4: 'Ungewöhnlich.' }))} />);
    await click(/Werte eingeben/);
    await type('Bruttoarbeitslohn', '1000');
    await click(/Übernehmen/);
    await screen.findByText('1 Warnung gefunden');
    expect(sent).toEqual([]);
    expect(screen.getByRole('button', { name: /Warnung überprüfen/ })).toBeTruthy();
    await click(/Warnung ignorieren/);
    await expect.poll(() => sent, { timeout: 3000 }).toEqual([{ line3: 1000 }]);
  });

  it('stops the submit while the check fails', async () => {
    render(<FormAnswer request={await openForm(form, () => json(500, {}))} />);
    await click(/Werte eingeben/);
    await type('Bruttoarbeitslohn', '1000');
    await click(/Übernehmen/);
    await screen.findByText(/Prüfung ist fehlgeschlagen/);
    expect(sent).toEqual([]);
  });
});

describe('payslip upload', () => {
  it('tells the failure texts apart by code', () => {
    const cases: [Parameters<typeof payslipErrorTexts>[0], string][] = [
      [{ code: 422, message: 'Unsupported document type' }, 'errorUnsupportedDocumentTypeHeadline'],
      [{ code: 422, message: 'Keine Bescheinigung' }, 'errorNoPayslipHeadline'],
      [{ code: 413, message: '' }, 'errorFilesizeHeadline'],
      [{ code: '470', message: '' }, 'errorTryLaterHeadline'],
      [{ code: 450, message: '' }, 'errorMultiplePagesHeadline'],
      [{ code: 460, message: '' }, 'errorWithFileHeadline'],
      [{ code: 430, message: '' }, 'errorImageBlurryHeadline'],
      [{ code: 480, message: '' }, 'errorGeneralHeadline'],
      [undefined, 'errorGeneralHeadline'],
    ];
    for (const [error, headline] of cases) expect(payslipErrorTexts(error).headline).toBe(headline);
  });

  it('turns the recognised values into numbers and leaves out what is none', () => {
    expect(recognisedValues({ line3: '45678.90', line4: 7123, line5: 'x', line6: '' })).toEqual({
      line3: 45678.9,
      line4: 7123,
    });
  });

  async function upload(reply: Reply) {
    await openForm(form, formCheck({}, {}), (r) => (r.path.startsWith('documents/ocr/lstb') ? reply(r) : undefined));
    const onValues = vi.fn();
    const { container } = render(
      <PayslipUpload taxYear={2024} onValues={onValues} onBusyChange={() => undefined} onHide={() => undefined} />,
    );
    const picker = container.querySelector<HTMLInputElement>('input[type="file"]')!;
    const file = new File(['x'.repeat(2048)], 'lstb.png', { type: 'image/png' });
    await act(async () => void fireEvent.change(picker, { target: { files: [file] } }));
    expect(screen.getByText(/lstb\.png/)).toBeTruthy();
    await click(/Werte übernehmen/);
    return onValues;
  }

  it('fills the form with the recognised values', async () => {
    const onValues = await upload(() => json(200, { result: { line3: '45678.90' } }));
    await expect.poll(() => onValues.mock.calls).toEqual([[{ line3: 45678.9 }]]);
  });

  it('shows the multiple-pages texts for code 450 and the general ones without a result', async () => {
    await upload(() => json(200, { error: { code: 450, message: 'Mehr als eine Seite' } }));
    await screen.findByText(/Mehrere Seiten gefunden/);
    cleanup();
    const onValues = await upload(() => json(200, {}));
    await screen.findByText(/Oh oh, da ist etwas schief gelaufen/);
    expect(onValues).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: /Erneut versuchen/ })).toBeTruthy();
  });

  it('refuses a file that is neither an image nor a PDF without uploading it', async () => {
    await openForm(form, formCheck({}, {}));
    const { container } = render(
      <PayslipUpload taxYear={2024} onValues={vi.fn()} onBusyChange={() => undefined} onHide={() => undefined} />,
    );
    const picker = container.querySelector<HTMLInputElement>('input[type="file"]')!;
    const file = new File(['x'], 'lohn.docx', { type: 'application/msword' });
    await act(async () => void fireEvent.change(picker, { target: { files: [file] } }));
    expect(screen.getByText(/Nicht unterstütztes Format/)).toBeTruthy();
  });
});
