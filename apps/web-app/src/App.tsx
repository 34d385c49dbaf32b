import { Suspense } from 'react';
import { Provider as StoreProvider } from 'react-redux';
import { getStore } from '@quorvanta/util';
import { RouterProvider, useRouterState } from './router';
import { PAGES } from './pages';

function RoutedPage() {
  const { match } = useRouterState();
  const Page = PAGES[match?.pattern ?? '/404'];
  return (
    <Suspense fallback={null}>
      <Page />
    </Suspense>
  );
}

export function App() {
  return (
    <StoreProvider store={getStore()}>
      <RouterProvider>
        <RoutedPage />
      </RouterProvider>
    </StoreProvider>
  );
}
