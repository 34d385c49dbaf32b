// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { renderHook } from '@testing-library/react';
import { setLocale, setStore } from '@quorvanta/util';
import { installClient } from '@quorvanta/api/testing/fakeBackEnd';
import { createRootStore } from '@quorvanta/feature/store';
import { DEFAULT_STICKER_CONFIG, fetchYearSucceeded, type TaskOfYear } from '@quorvanta/feature/years';
import { useYearActionStatusInfo } from './TasksStatusCard';

const task = (id: string, fields: Partial<TaskOfYear> = {}): TaskOfYear => ({
  id,
  title: id === 'work' ? 'Arbeit' : id,
  description: '',
  status: 'done',
  priority: 'required',
  stickerConfig: DEFAULT_STICKER_CONFIG,
  ...fields,
});

let store: ReturnType<typeof createRootStore>;
beforeEach(async () => {
  await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } });
  store = createRootStore();
  setStore(store);
  await setLocale('de');
});

describe('the status card of a year whose tasks need another look', () => {
  it.each([
    ['names the task whose edit caused it', 'work', '✏️ Deine Bearbeitung in **"Arbeit"** hatte Auswirkungen'],
    // After a reload the origin is no longer known: no empty name in quotes.
    ['says so without a name when that task is unknown', undefined, '✏️ Eine Bearbeitung hatte Auswirkungen'],
  ])('%s', (_, origin, start) => {
    store.dispatch(
      fetchYearSucceeded({
        year: {
          id: 'y1',
          year: 2024,
          title: '2024',
          status: 'editing',
          scope: 'production',
          refund: 0,
          metadata: origin ? { revalidationOrigin: origin } : undefined,
          tasks: [task('work'), task('children', { needsRevalidation: true })],
        },
      }),
    );
    const { result } = renderHook(() => useYearActionStatusInfo('y1'));
    expect(result.current.status).toBe('revalidation');
    expect(result.current.description).toContain(start);
  });
});
