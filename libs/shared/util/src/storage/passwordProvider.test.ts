import { describe, expect, it } from 'vitest';
import { createPasswordProvider } from './passwordProvider';
import { createMemoryArea, createWebStorage } from './webStorage';

function setUp(desktop: boolean) {
  const persistentArea = createMemoryArea();
  const sessionArea = createMemoryArea();
  const persistent = createWebStorage(() => persistentArea);
  const session = createWebStorage(() => sessionArea);
  return { persistent, session, provider: createPasswordProvider({ persistent, session, desktop }) };
}

const TOKENS = { username: 'access', password: 'refresh', type: 'oAuth2' } as const;
const STORED = JSON.stringify({ username: 'access', password: 'refresh' });

describe('password provider', () => {
  it.each([
    ['desktop build', true, null, 'persistent'],
    ['desktop build even without stay-logged-in', true, '0', 'persistent'],
    ['web build with stay-logged-in', false, '1', 'persistent'],
    ['web build without stay-logged-in', false, '0', 'session'],
    ['web build with no choice made', false, null, 'session'],
  ] as const)('%s keeps the tokens in %4$s storage', async (_case, desktop, stayLoggedIn, where) => {
    const { persistent, session, provider } = setUp(desktop);
    if (stayLoggedIn !== null) await session.setItem('stayLoggedIn', stayLoggedIn);
    // A stale copy in the other storage must go.
    await (where === 'persistent' ? session : persistent).setItem('oAuth2', 'stale');
    await provider.setPassword(TOKENS);
    expect(await (where === 'persistent' ? persistent : session).getItem('oAuth2')).toBe(STORED);
    expect(await (where === 'persistent' ? session : persistent).getItem('oAuth2')).toBeNull();
    expect(await provider.getPassword('oAuth2')).toEqual(TOKENS);
  });

  it('prefers the session copy and answers false when nothing is kept', async () => {
    const { persistent, session, provider } = setUp(false);
    expect(await provider.getPassword('oAuth2')).toBe(false);
    await persistent.setItem('oAuth2', JSON.stringify({ username: 'old', password: 'old' }));
    await session.setItem('oAuth2', STORED);
    expect(await provider.getPassword('oAuth2')).toEqual(TOKENS);
  });

  it('fails on a stored record that is not JSON', async () => {
    const { persistent, provider } = setUp(true);
    await persistent.setItem('oAuth2', '{broken');
    await expect(provider.getPassword('oAuth2')).rejects.toThrow(SyntaxError);
  });

  it('reset removes the tokens from both storages and the session choice', async () => {
    const { persistent, session, provider } = setUp(false);
    await persistent.setItem('oAuth2', STORED);
    await session.setItem('oAuth2', STORED);
    await session.setItem('stayLoggedIn', '1');
    expect(await provider.resetPassword('oAuth2')).toBe(true);
    expect(await provider.getPassword('oAuth2')).toBe(false);
    expect(await session.getItem('stayLoggedIn')).toBeNull();
  });
});
