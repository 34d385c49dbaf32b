import { describe, expect, it } from 'vitest';
import { featureFlagsInitialState } from '@quorvanta/feature/ui';
import { yearsInitialState, type Year, type YearsRoot } from '@quorvanta/feature/years';
import { needsOtherFamily } from './guards';

const year = (id: string, fields: Partial<Year>): Year => ({
  id,
  year: 2023,
  title: id,
  status: 'editing',
  scope: 'production',
  refund: 0,
  ...fields,
});

function stateWith(years: Year[], context = {}): YearsRoot {
  return {
    years: {
      ...yearsInitialState,
      yearIndex: Object.fromEntries(years.map((y) => [y.id, { year: y, taskIndex: {}, taskIds: [] }])),
      yearIds: years.map((y) => y.id),
      context,
    },
    debug: featureFlagsInitialState,
    user: {},
  };
}

const legacy23 = year('legacy-23', { legacy: true });
const modern23 = year('modern-23', {});
const modern24 = year('modern-24', { year: 2024 });
const test24 = year('test-24', { year: 2024, scope: 'test' });

describe('year routes of the wrong kind', () => {
  // prettier-ignore
  it.each([
    ['a legacy year on a task-based route', [legacy23, modern24], 'taskBased', '2023', {}, true],
    ['a task-based year on a legacy route', [legacy23, modern24], 'chatBased', '2024', {}, true],
    ['a task-based year on its route', [legacy23, modern24], 'taskBased', '2024', {}, false],
    ['a number with both kinds, task-based route', [legacy23, modern23], 'taskBased', '2023', {}, false],
    ['a number with both kinds, legacy route', [legacy23, modern23], 'chatBased', '2023', {}, false],
    ['a test year named by its id', [test24], 'taskBased', 'test-24', {}, false],
    ['an unknown year', [modern24], 'taskBased', '1999', {}, true],
    ['before any year is loaded', [], 'taskBased', '2023', {}, false],
    ['the introductory task standing for itself, year not yet known', [modern24], 'taskBased', 'intro-1', { yearId: 'intro-1', taskId: 'intro-1' }, false],
    ['a route without year parameter', [modern24], 'chatBased', undefined, {}, false],
  ] as const)('%s', (_, years, kind, param, context, expected) => {
    expect(needsOtherFamily(stateWith([...years], context), kind, param)).toBe(expected);
  });
});
