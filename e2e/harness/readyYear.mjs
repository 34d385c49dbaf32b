// Answers every task of a tax year over the back end's API with the answers of one known case, until the
// year is ready for submission. Plain JavaScript, so that the browser tests and the benchmarks share it.

/**
 * A single employee in Berlin with one child. The commuting and home-office days together exceed the
 * working days of a year, so the quick check has a hint to tell.
 */
export const KNOWN_CASE = {
  intro: { marital: 'single', state: 'BE', church: true, incomes: ['none'] },
  personal: {
    firstName: 'Anna',
    lastName: 'Schmidt',
    birthday: '14.03.1990',
    taxId: '86 095 742 719',
    address: { street: 'Invalidenstraße', number: '117', zip: '10115', city: 'Berlin', country: 'de' },
    phone: '+4930123456',
    taxOffice: 'berlin-mitte-tiergarten',
    iban: 'DE89370400440532013000',
    bic: 'COBADEFFXXX',
  },
  children: {
    start: true,
    count: 1,
    c1Name: 'Mia',
    c1Birthday: '03.05.2018',
    c1TaxId: '57392461850',
    c1Adult: false,
    c1From: 1,
    c1To: 12,
    c1Share: 'shared',
    c1Home: true,
    c1Care: true,
    c1CareAmount: 1800,
    c1Disabled: false,
    singleParent: true,
  },
  work: {
    occupation: 'Softwareentwicklerin',
    employers: 1,
    payslip1: {
      line3: 52000,
      line4: 8900,
      line6: 712,
      line22a: 4836,
      line23a: 4836,
      line25: 4264,
      line26: 884,
      line27: 676,
    },
    period1: { from: '01.01.', to: '31.12.' },
  },
  benefits: { start: ['sickness'], own_sickness: 1200 },
  commute: { start: true, zip: '10115', distance: 18, days: 210, means: 'public' },
  homeoffice: { start: true, days: 90, noOtherWorkplace: false },
  expenses: { start: ['computer', 'books'], computer: 1299, books: 120, accountFee: true },
  insurance: {
    private: false,
    other: true,
    otherForm: { liability: 65, accident: 120 },
    basePension: false,
    riester: true,
    socialNumber: '65 170839 J 003',
  },
  burdens: { start: true, medical: 2500, disabled: false, care: false },
  donations: { start: true, amount: 250 },
  household: { start: true, kinds: ['services', 'craftsmen'], services: 380, craftsmen: 650 },
};

/** The last bot message asking something other than a client action. */
function openQuestion(messages) {
  for (let i = messages.length - 1; i >= 0; i--) {
    const message = messages[i];
    if (message.role === 'user') return undefined;
    if (message.request && message.request.type !== 'action') return message;
  }
  return undefined;
}

const finished = (messages) => messages.some((m) => m.message?.type === 'finalTask');

/**
 * Walks the production year `taxYear` of the signed-in account to "ready for submission" and answers
 * its id. `email` answers the address question an account made anonymous is asked in the intro.
 */
export async function answerYearToReady({ apiUrl, accessToken, taxYear = 2024, email }) {
  const call = async (method, path, body) => {
    const response = await fetch(`${apiUrl}/${path}`, {
      method,
      headers: { Authorization: `Bearer ${accessToken}`, 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await response.text();
    if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${text}`);
    return text ? JSON.parse(text) : {};
  };
  const { years } = await call('GET', 'v2/years?include_variants=false');
  const year = years.find((y) => y.year === taxYear && y.scope === 'production');
  if (!year) throw new Error(`no production year ${taxYear} among ${years.map((y) => y.year).join(', ')}`);
  const { year: full } = await call('GET', `v2/years/${year.id}`);
  for (const task of full.tasks) {
    let { messages } = await call('GET', `v2/years/${year.id}/tasks/${task.id}/messages`);
    for (let step = 0; step < 60 && !finished(messages); step++) {
      const question = openQuestion(messages);
      if (!question) throw new Error(`${task.id}: no open question and no end`);
      const known = KNOWN_CASE[task.id]?.[question.nodeId];
      const value = known ?? (question.request.format === 'email' ? email : undefined);
      if (value === undefined) throw new Error(`no answer for ${task.id}/${question.nodeId}`);
      await call('POST', `v2/years/${year.id}/tasks/${task.id}/messages/${question.id}/reply`, {
        message: { id: crypto.randomUUID(), role: 'user', response: { value } },
      });
      ({ messages } = await call('GET', `v2/years/${year.id}/tasks/${task.id}/messages`));
    }
  }
  const { year: done } = await call('GET', `v2/years/${year.id}`);
  if (!done.metadata?.readyForSubmission) throw new Error(`year ${taxYear} is not ready after every task`);
  return year.id;
}
